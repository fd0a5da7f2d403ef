import QtQuick

// A label and its value on the about page: the label in a 90 px column, the value from x 106,
// wrapping by word; the row is as high as the taller of the two.
Item {
    id: row

    property string label
    property string value
    // The width the row asks for: its value on one line.
    readonly property real natural_width: 106 + value_text.implicitWidth

    implicitHeight: Math.max(label_text.implicitHeight, value_text.implicitHeight)

    Text {
        id: label_text
        objectName: "label"
        textFormat: Text.PlainText
        width: 90
        text: row.label
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: value_text
        objectName: "value"
        x: 106
        width: Math.max(0, row.width - 106)
        text: row.value
        textFormat: Text.PlainText
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
