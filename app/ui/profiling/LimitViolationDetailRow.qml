import QtQuick

// One detail of a limit violation: its key under the entry's title, then its value.
Item {
    id: root
    property int row_index: 0
    property var row: ({})
    height: Math.max(key.implicitHeight, value.implicitHeight)

    Text {
        id: key
        objectName: "key"
        textFormat: Text.PlainText
        x: 58
        width: 58
        height: root.height
        text: root.row && root.row.label !== undefined ? root.row.label : ""
        font.pixelSize: 10
        color: "#858277"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: value
        objectName: "value"
        textFormat: Text.PlainText
        x: 122
        width: Math.max(root.width - 122, 0)
        height: root.height
        text: root.row && root.row.value !== undefined ? root.row.value : ""
        font.pixelSize: 10
        color: "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
