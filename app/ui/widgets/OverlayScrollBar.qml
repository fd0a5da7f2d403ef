import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The thin scroll bar that floats over a list: it shows while the list scrolls and while the
// pointer is on its track, and fades away 800 ms after the scrolling stops. Place it over the
// list's Flickable as a sibling with the Flickable's geometry; it takes input only on its track,
// so wheel turns and drags elsewhere reach the list. The track drags the content even while the
// Flickable itself is not interactive.
Item {
    id: bar

    required property Flickable flickable

    // The content's offset: 0 at the top, negative when scrolled down. A view's margins and
    // origin count as content, so a view that reuses its rows scrolls its bar like any other.
    readonly property real offset: flickable ? -(flickable.contentY - flickable.originY + flickable.topMargin) : 0
    readonly property real content_length: flickable
        ? flickable.contentHeight + flickable.topMargin + flickable.bottomMargin : 0
    readonly property var geometry: WidgetRules.scroll_bar(height, content_length, offset)
    readonly property bool bar_active: track_touch.containsMouse || track_touch.pressed
    // The list scrolled within the last 800 ms.
    property bool scrolling: false
    property alias hide_timer: hide_timer
    readonly property real handle_width: handle_layer.width
    property real drag_start_offset: 0
    property real press_y: 0

    function scrolled() {
        scrolling = true
        hide_timer.running = true
        hide_timer.restart()
    }

    Connections {
        target: bar.flickable
        function onContentYChanged() { bar.scrolled() }
    }

    Timer {
        id: hide_timer
        objectName: "hide_timer"
        interval: 800
        repeat: true
        onTriggered: {
            bar.scrolling = false
            running = false
        }
    }

    // Nothing to scroll (or a pixel at most): no bar, and nothing to drag.
    Item {
        id: track
        objectName: "scroll_track"
        visible: bar.geometry.shown
        x: bar.width - 9
        y: 3
        width: 8
        height: Math.max(bar.height - 6, 0)

        Item {
            id: handle_layer
            objectName: "scroll_handle"
            x: 7 - width
            y: bar.geometry.handle_offset
            width: bar.bar_active ? 6 : 4
            height: bar.geometry.handle_length
            state: bar.bar_active ? "active" : bar.scrolling ? "scrolling" : "hidden"
            opacity: 0

            Behavior on width {
                NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear }
            }

            states: [
                State { name: "hidden"; PropertyChanges { target: handle_layer; opacity: 0 } },
                State { name: "scrolling"; PropertyChanges { target: handle_layer; opacity: 0.45 } },
                State { name: "active"; PropertyChanges { target: handle_layer; opacity: 0.8 } }
            ]
            transitions: [
                Transition {
                    to: "hidden"
                    NumberAnimation {
                        property: "opacity"
                        duration: 2 * PlatformState.animation_ms
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                    }
                },
                Transition {
                    to: "scrolling,active"
                    NumberAnimation {
                        property: "opacity"
                        duration: PlatformState.duration_short
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                    }
                }
            ]

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "#858277"
            }
        }

        MouseArea {
            id: track_touch
            anchors.fill: parent
            hoverEnabled: true
            // A drag on the bar stays the bar's, whatever lies around it.
            preventStealing: true
            // A press keeps the content where it is; only moving the pointer scrolls.
            onPressed: mouse => {
                bar.drag_start_offset = bar.offset
                bar.press_y = mouse.y
            }
            onPositionChanged: mouse => {
                if (!pressed || !bar.geometry.draggable)
                    return
                const to = WidgetRules.scroll_bar_drag(
                    bar.height, bar.content_length, bar.drag_start_offset, mouse.y - bar.press_y)
                bar.flickable.contentY = -to + bar.flickable.originY - bar.flickable.topMargin
            }
        }
    }
}
