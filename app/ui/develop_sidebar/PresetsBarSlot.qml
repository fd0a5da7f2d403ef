import QtQuick
import Vantrel.Globals

// The presets bar's frame: its background follows the tabs' hover and press colours.
// The picker's own contents come later.
Rectangle {
    id: bar

    property bool tools_enabled: true

    radius: 6
    color: !tools_enabled ? "transparent"
         : touch.pressed ? "#252a2a"
         : touch.containsMouse ? "#1e2222" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        enabled: bar.tools_enabled
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
