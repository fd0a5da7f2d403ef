import QtQuick

// A mouse gesture: what it does on the left (cut at its cell's edge), how to do it flush right.
Item {
    id: row

    property var item: ({})
    property int index

    height: 30

    Text {
        objectName: "action"
        width: Math.max(0, row.width - 12 - gesture.width)
        height: 30
        clip: true
        text: row.item.action || ""
        textFormat: Text.PlainText
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: gesture
        objectName: "gesture"
        x: row.width - width
        width: implicitWidth
        height: 30
        text: row.item.gesture || ""
        textFormat: Text.PlainText
        color: "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
