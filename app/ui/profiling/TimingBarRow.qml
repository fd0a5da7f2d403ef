import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One timing line of the card: caption, value and, for a positive fraction, a bar under it.
Item {
    id: root
    property int row_index: 0
    property var row: ({})
    readonly property real fraction: row && row.fraction !== undefined ? Number(row.fraction) : 0
    readonly property bool highlighted: !!(row && row.highlighted)
    readonly property bool bar_shown: ProfilingRules.bar_shown(fraction)

    width: 270
    height: bar_shown ? 18 : 14

    Text {
        objectName: "caption"
        textFormat: Text.PlainText
        width: 50
        height: 14
        verticalAlignment: Text.AlignVCenter
        text: root.row && root.row.label !== undefined ? root.row.label : ""
        font.pixelSize: 10
        color: "#858277"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "value"
        textFormat: Text.PlainText
        x: 56
        width: root.width - 56
        height: 14
        verticalAlignment: Text.AlignVCenter
        text: root.row && root.row.value !== undefined ? root.row.value : ""
        font.family: "DejaVu Sans Mono"
        font.pixelSize: 10
        elide: Text.ElideRight
        color: root.highlighted ? PlatformState.red : "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        objectName: "bar"
        active: root.bar_shown
        y: 15
        width: root.width
        height: 3
        sourceComponent: Rectangle {
            color: "#22221e"
            Rectangle {
                objectName: "bar_fill"
                width: ProfilingRules.bar_fill(parent.width, root.fraction)
                height: 3
                color: {
                    const tint = ProfilingRules.bar_tint(root.fraction, root.highlighted)
                    if (tint === 0) return PlatformState.red
                    if (tint === 1) return PlatformState.alternate_palette ? "#f4bf4f" : "#febc2e"
                    return PlatformState.alternate_palette ? "#71d99c" : "#3ddc97"
                }
            }
        }
    }
}
