import QtQuick
import Vantrel.Settings

// An action of the keyboard page: its description, elided, then its key combinations flush
// right, 12 px apart from it even when it has none. The keys are never shrunk.
Item {
    id: row

    property var entry: ({})
    readonly property var keys: entry && entry.keys ? entry.keys : []
    readonly property alias keys_box: keys_box

    height: 30

    Text {
        objectName: "label"
        width: Math.max(0, row.width - 12 - keys_box.width)
        height: 30
        text: row.entry && row.entry.label ? row.entry.label : ""
        textFormat: Text.PlainText
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 14
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        id: keys_box
        objectName: "keys"
        x: row.width - width
        spacing: 6

        Repeater {
            model: row.keys
            delegate: ShortcutAlternative {
                required property var modelData
                required index
                key: modelData
            }
        }
    }
}
