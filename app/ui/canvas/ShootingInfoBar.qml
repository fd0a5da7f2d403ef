import QtQuick
import Vantrel.Globals

// The photo's shooting details in one row as wide as the histogram box (240 px), spread with
// space between them.
Item {
    id: bar
    width: 240
    implicitHeight: labels.count > 0 ? labels.itemAt(0).implicitHeight : 0
    height: implicitHeight

    readonly property real natural_total: {
        let total = 0
        for (let i = 0; i < labels.count; ++i) {
            const label = labels.itemAt(i)
            if (label) total += label.implicitWidth
        }
        return total
    }
    readonly property real gap: labels.count > 1 ? Math.max(0, (width - 4 - natural_total) / (labels.count - 1)) : 0

    Repeater {
        id: labels
        model: EditorState.shooting_info
        Text {
            textFormat: Text.PlainText
            required property int index
            required property string modelData
            objectName: "shooting_info_label"
            text: modelData
            font.pixelSize: 11
            font.weight: 600
            color: "#b6b3a8"
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData
            x: {
                let left = 2
                for (let i = 0; i < index; ++i) {
                    const label = labels.itemAt(i)
                    if (label) left += label.implicitWidth + bar.gap
                }
                return left
            }
        }
    }
}
