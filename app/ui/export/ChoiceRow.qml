import QtQuick
import Vantrel.Widgets
import Vantrel.Export

// A label block above a 28 px segmented choice, 8 apart. The host binds `current_index` to a
// global and writes the global in `selected`.
Item {
    id: root

    property string label: ""
    property string description: ""
    property var entries: []
    property var captions: []
    property int current_index: 0
    signal selected(int index)

    readonly property var column: ExportRules.row_stack([heading.implicitHeight, 28])

    implicitHeight: column.height

    OptionLabel {
        id: heading
        objectName: "heading"
        y: root.column.ys[0]
        width: root.width
        height: implicitHeight
        title: root.label
        hint: root.description
    }

    SegmentedControl {
        id: choice
        objectName: "choice"
        y: root.column.ys[1]
        width: root.width
        height: 28
        labels: root.entries
        trailing_texts: root.captions
        onSelected: (index) => root.selected(index)
        Binding on current_index { value: root.current_index }
    }
}
