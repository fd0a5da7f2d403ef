import QtQuick

// One line of the File Info list: a section heading in small muted capitals, or a label in a
// 160 px column beside its value. Both texts wrap; nothing is elided and nothing selectable.
Item {
    id: row

    // {label, value, heading}
    property var entry: ({ label: "", value: "", heading: false })
    readonly property bool heading: !!entry.heading
    readonly property real top_padding: heading ? 16 : 4
    readonly property real bottom_padding: heading ? 6 : 4

    // A heading's empty value takes no room: its row ends 6 px under the heading's own line.
    implicitHeight: top_padding + Math.max(label_text.implicitHeight, value_text.text === "" ? 0 : value_text.implicitHeight)
                    + bottom_padding
    height: implicitHeight

    Text {
        id: label_text
        objectName: "label"
        textFormat: Text.PlainText
        x: 0
        y: row.top_padding
        width: 160
        text: row.entry.label || ""
        wrapMode: Text.WordWrap
        font.family: "Inter"
        font.pixelSize: row.heading ? 11 : 12
        font.weight: row.heading ? 700 : 400
        font.letterSpacing: row.heading ? 1 : 0
        color: row.heading ? "#858277" : "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: value_text
        objectName: "value"
        textFormat: Text.PlainText
        x: 172
        y: row.top_padding
        width: Math.max(0, row.width - 172)
        text: row.entry.value || ""
        wrapMode: Text.Wrap
        font.family: "Inter"
        font.pixelSize: 12
        // Values are shown as the file holds them: "0x6e" keeps its "x".
        font.preferShaping: false
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
