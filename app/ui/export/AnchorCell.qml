import QtQuick
import Vantrel.Globals
import Vantrel.Export

// One cell of the placement's 3 × 3 anchor grid: the current anchor has an accent tint and a
// 10 px accent dot, the others a 4 px grey dot (a grey tint under the pointer). The dot grows and
// shrinks over the short animation; the colours switch at once. A click writes the cell's anchor,
// also when it is current already.
Rectangle {
    id: cell

    required property int anchor_index
    readonly property bool current: anchor_index === SettingsState.watermark_anchor
    readonly property var place: WatermarkRules.anchor_cell(anchor_index)
    readonly property color accent: PlatformState.accent
    property real dot_size: current ? 10 : 4
    Behavior on dot_size { NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    objectName: "anchor_cell_" + anchor_index
    x: place.x
    y: place.y
    width: 22
    height: 22
    radius: 4
    color: current ? Qt.rgba(accent.r, accent.g, accent.b, 0.16) : touch.containsMouse ? "#22221e" : "transparent"

    Rectangle {
        objectName: "dot"
        x: WatermarkRules.dot_offset(cell.dot_size)
        y: x
        width: cell.dot_size
        height: cell.dot_size
        radius: cell.dot_size / 2
        color: cell.current ? cell.accent : "#858277"
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: SettingsState.watermark_anchor = cell.anchor_index
    }
}
