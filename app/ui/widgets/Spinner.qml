import QtQuick
import Vantrel.Widgets
import QtQuick.Shapes
import Vantrel.Globals

// The busy indicator: a faint ring and a quarter arc turning once every 800 ms of the UI clock.
// Both shapes live in a 100 x 100 box scaled to the spinner's size; the stroke is not scaled.
// It asks for a frame on every tick while it is shown: create it only while work runs, or hide it.
Item {
    id: root

    property color color: PlatformState.accent
    property real stroke_width: 2
    readonly property real angle: WidgetRules.spinner_angle(UiClock.now)

    implicitWidth: 20
    implicitHeight: 20

    FrameAnimation {
        running: !UiClock.manual && root.visible
        onTriggered: UiClock.tick()
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            // The colour's own alpha is replaced: the ring is exactly 20 % opaque.
            strokeColor: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.2)
            strokeWidth: root.stroke_width
            fillColor: "transparent"
            miterLimit: 4
            startX: root.width * 0.5
            startY: root.height * 0.06
            PathArc {
                x: root.width * 0.4999
                y: root.height * 0.06
                radiusX: root.width * 0.44
                radiusY: root.height * 0.44
                useLargeArc: true
                direction: PathArc.Clockwise
            }
        }
    }

    Item {
        anchors.fill: parent
        rotation: root.angle
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: root.color
                strokeWidth: root.stroke_width
                fillColor: "transparent"
                miterLimit: 4
                startX: root.width * 0.5
                startY: root.height * 0.06
                PathArc {
                    x: root.width * 0.94
                    y: root.height * 0.5
                    radiusX: root.width * 0.44
                    radiusY: root.height * 0.44
                    direction: PathArc.Clockwise
                }
            }
        }
    }
}
