import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// One handle of the selected shape mask: a disc on a soft shadow that grows while hovered or
// held, over a larger square touch box. It reports press, move and release (any button) with the
// pointer in canvas pixels; the logic moves it by rewriting the handle rows.
Item {
    id: handle
    property int handle_id: 0
    property real centre_x: 0
    property real centre_y: 0
    property bool large: false

    readonly property real box: OverlayRules.mask_handle_box(large)
    readonly property real disc: OverlayRules.mask_handle_disc(touch.containsMouse || touch.pressed)
    property real shown_disc: disc
    Behavior on shown_disc {
        NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear }
    }
    x: centre_x - box / 2
    y: centre_y - box / 2
    width: box
    height: box

    BoxShadow {
        x: (handle.box - handle.shown_disc) / 2
        y: x
        width: handle.shown_disc
        height: handle.shown_disc
        radius: handle.shown_disc / 2
        colour: Qt.rgba(0, 0, 0, 0x99 / 255)
        blur: 6
    }

    Rectangle {
        objectName: "handle_disc"
        x: (handle.box - handle.shown_disc) / 2
        y: x
        width: handle.shown_disc
        height: handle.shown_disc
        radius: handle.shown_disc / 2
        color: handle.handle_id === 0 ? PlatformState.accent : "#ffffff"
        border.width: 2
        border.color: handle.handle_id === 0 ? "#ffffff" : Qt.rgba(0, 0, 0, 0x99 / 255)
    }

    MouseArea {
        id: touch
        objectName: "handle_touch"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.SizeAllCursor
        onPressed: mouse => MasksState.drag_handle(handle.handle_id, handle.x + mouse.x, 0, handle.y + mouse.y)
        onPositionChanged: mouse => {
            if (pressed) MasksState.drag_handle(handle.handle_id, handle.x + mouse.x, 1, handle.y + mouse.y)
        }
        onReleased: mouse => MasksState.drag_handle(handle.handle_id, handle.x + mouse.x, 2, handle.y + mouse.y)
    }
}
