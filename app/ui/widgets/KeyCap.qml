import QtQuick
import Vantrel.Widgets

// A key or key combination drawn like a key: a short text in a small bordered box, 20 px high.
Rectangle {
    id: root

    property string key

    implicitWidth: WidgetRules.key_cap_width(label.implicitWidth)
    implicitHeight: 20
    color: "#1a1a17"
    border.width: 1
    border.color: "#3a3a33"
    radius: 5

    Text {
        id: label
        textFormat: Text.PlainText
        x: 6
        width: root.width - 12
        height: 20
        text: root.key
        color: "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 11
        verticalAlignment: Text.AlignVCenter
    }
}
