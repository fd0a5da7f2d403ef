import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// A thin rounded bar showing a fraction done: an accent fill over the track, its width following
// the fraction (clamped to 0..1 for drawing) over the short animation time.
Rectangle {
    id: root

    property real progress: 0
    property color track_color: "#171715"
    readonly property real shown_fraction: WidgetRules.drawn_fraction(progress)

    implicitHeight: 4
    radius: 2
    color: track_color

    Rectangle {
        objectName: "fill"
        height: root.height
        width: root.width * root.shown_fraction
        radius: 2
        color: PlatformState.accent
        Behavior on width { NumberAnimation { duration: PlatformState.animation_ms } }
    }
}
