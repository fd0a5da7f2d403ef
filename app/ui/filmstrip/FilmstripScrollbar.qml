import QtQuick
import Vantrel.Globals
import Vantrel.Filmstrip

// The filmstrip's thin scrollbar: shown while the row moves or under the pointer; a press on the
// thumb holds it where pressed, a press beside it centres it at the pointer.
Item {
    id: bar

    required property Item strip
    readonly property var thumb: FilmstripRules.thumb(strip.row_count, width, strip.offset())
    readonly property bool active: touch.containsMouse || touch.pressed
    property real grab_offset: 0

    function move_thumb(position) {
        strip.set_offset(FilmstripRules.move_thumb(strip.row_count, width, position))
    }

    opacity: strip.scrolling || active ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: PlatformState.animation_ms; easing.type: Easing.Linear } }

    Rectangle {
        objectName: "track"
        anchors.fill: parent
        radius: 1.5
        color: Qt.rgba(0xee / 255, 0xec / 255, 0xe6 / 255, bar.active ? 0.12 : 0.06)
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    }

    Rectangle {
        objectName: "thumb"
        x: bar.thumb.thumb_x
        width: bar.thumb.thumb_width
        height: 3
        radius: 1.5
        color: Qt.rgba(0xee / 255, 0xec / 255, 0xe6 / 255, bar.active ? 0.6 : 0.35)
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    }

    MouseArea {
        id: touch
        objectName: "scrollbar_touch"
        x: 0
        y: -5
        width: bar.width
        height: 11
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.PointingHandCursor
        onPressed: (mouse) => {
            bar.grab_offset = FilmstripRules.grab_offset(bar.strip.row_count, bar.width, bar.strip.offset(), mouse.x)
            bar.move_thumb(mouse.x - bar.grab_offset)
        }
        onPositionChanged: (mouse) => { if (pressed) bar.move_thumb(mouse.x - bar.grab_offset) }
    }
}
