import QtQuick

// The frame every develop section shares: a 1 px rule across the top and a column of rows, 14 px
// apart, 14 px below the rule, 4 px in from either side and 6 px above the bottom. The rows keep
// their own heights; extra height stays empty below the last one.
Item {
    id: root

    default property alias rows: column.data
    readonly property real inner_width: width - 8

    implicitWidth: column.implicitWidth + 8
    implicitHeight: column.implicitHeight + 20

    Rectangle {
        objectName: "rule"
        width: root.width
        height: 1
        color: "#292924"
    }

    Column {
        id: column
        objectName: "rows"
        x: 4
        y: 14
        width: root.inner_width
        spacing: 14
    }
}
