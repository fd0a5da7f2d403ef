import QtQuick
import Vantrel.Settings

// One key combination of an action, "or" before it unless it is the first.
Row {
    id: root

    property string key
    property int index

    spacing: 6
    height: 30

    Text {
        objectName: "or"
        visible: root.index > 0
        height: 30
        text: "or"
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ChordCap {
        objectName: "chord"
        width: implicitWidth
        text: root.key
    }
}
