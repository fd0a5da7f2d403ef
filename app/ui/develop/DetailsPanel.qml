import QtQuick

// The finer sliders under a details row: stacked 14 px apart, indented 12 px against the
// section's own sliders and running to its right edge. Each slider keeps its value in a global,
// so a panel closed and opened again shows the same values.
Item {
    id: root

    default property alias sliders: column.data
    readonly property real slider_width: Math.max(width - 12, 0)

    implicitWidth: column.implicitWidth + 12
    implicitHeight: column.implicitHeight

    Column {
        id: column
        objectName: "detail_sliders"
        x: 12
        width: root.slider_width
        spacing: 14
    }
}
