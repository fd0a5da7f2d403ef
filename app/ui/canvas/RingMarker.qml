import QtQuick
import Vantrel.Globals
import Vantrel.Canvas

// One ring over the photo: a spot, the place its pixels come from, or the brush at the pointer.
// An outer ring, a thin dark ring just inside it for light photos, and optionally a plus at the
// centre. Draws only.
Rectangle {
    id: ring
    property real center_x: 0
    property real center_y: 0
    property real ring_radius: 0
    property bool is_source: false
    property bool selected: false
    property bool highlighted: false
    property bool crosshair: false

    readonly property var look: OverlayRules.ring_look(is_source, selected, highlighted, PlatformState.accent)
    x: center_x - ring_radius
    y: center_y - ring_radius
    width: 2 * ring_radius
    height: 2 * ring_radius
    radius: ring_radius
    color: look.fill
    border.color: look.border
    border.width: look.border_width

    Rectangle {
        objectName: "inner_ring"
        // A ring too small for its inner ring shows none.
        visible: width > 0
        x: 1.5
        y: 1.5
        width: Math.max(2 * ring.ring_radius - 3, 0)
        height: width
        radius: width / 2
        color: "transparent"
        border.color: ring.look.inner
        border.width: 1
    }

    Rectangle {
        objectName: "crosshair_across"
        visible: ring.crosshair
        x: ring.ring_radius - 4.5
        y: ring.ring_radius - 0.5
        width: 9
        height: 1
        color: Qt.rgba(1, 1, 1, 0xc0 / 255)
    }
    Rectangle {
        objectName: "crosshair_down"
        visible: ring.crosshair
        x: ring.ring_radius - 0.5
        y: ring.ring_radius - 4.5
        width: 1
        height: 9
        color: Qt.rgba(1, 1, 1, 0xc0 / 255)
    }
}
