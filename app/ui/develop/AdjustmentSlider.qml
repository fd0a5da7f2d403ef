import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The develop view's slider: a caption and the value over a 24 px track with a fill from the
// default value, a default marker, a scale and a white thumb. Pointer presses jump, drags follow
// absolutely, a double click restores the default, a click on the value opens a field to type one.
//
// The slider writes `value` itself. A host that follows a global feeds it through a Binding
// element (which survives the slider's own writes) and writes it back on change:
//     AdjustmentSlider {
//         Binding on value { value: DevelopState.exposure }
//         onValueChanged: DevelopState.exposure = value
//     }
// A drag is announced in ViewportState.interacting and ends with ViewportState.interaction_ended.
Item {
    id: root

    property string label: ""
    property real value: 0
    property real minimum: 0
    property real maximum: 1
    property real step: 0.01
    property int decimals: 2
    property real default_value: 0
    property string unit: ""
    property string value_text: ""
    // A colour or a Gradient; fully transparent means the plain track.
    property var track_brush: "transparent"
    property var track_overlay: "transparent"
    property real tick_step: 0
    // A list of numbers or a list model of them.
    property var marks: []
    // Optional text conversions replacing the slider's own: value → edit text, typed text → value.
    property var format_text: null
    property var parse_text: null

    property bool editing: false
    readonly property real range: maximum - minimum
    readonly property bool pressed: touch.left_held
    readonly property bool active: touch.containsMouse || pressed
    readonly property bool modified: DevelopRules.modified(value, default_value, step)
    readonly property bool brush_is_gradient: track_brush !== null && typeof track_brush === "object"
                                              && track_brush.orientation !== undefined
    readonly property color brush_colour: brush_is_gradient ? "transparent" : track_brush
    readonly property bool plain_track: !brush_is_gradient && Qt.colorEqual(brush_colour, "transparent")
    readonly property bool overlay_is_gradient: track_overlay !== null && typeof track_overlay === "object"
                                                && track_overlay.orientation !== undefined
    readonly property real thumb_center: DevelopRules.position(value, width, minimum, maximum)
    readonly property real default_x: DevelopRules.position(default_value, width, minimum, maximum)
    readonly property real thumb_size: pressed ? 16 : active ? 14 : 12
    readonly property int mark_count: !marks ? 0 : marks.count !== undefined ? marks.count : (marks.length || 0)
    readonly property color accent: PlatformState.accent_hover
    readonly property color dark_accent: PlatformState.accent

    readonly property var column: DevelopRules.slider_column(caption.implicitHeight)
    readonly property var header: DevelopRules.header_places(width, value_display.item ? value_display.item.implicitWidth : 0,
                                                             editing)

    implicitWidth: caption.implicitWidth + (editing ? 76 : (value_display.item ? value_display.item.implicitWidth : 0))
    implicitHeight: column.height

    // `value` with the editor's digits (no sign, no unit).
    function format_value(v) { return format_text ? format_text(v) : DevelopRules.edit_text(v, decimals) }

    // Moves the value to the pointer; a mapping without a usable track writes nothing.
    function set_from_x(x) {
        const v = DevelopRules.value_from_x(x, width, minimum, maximum, step)
        if (v !== undefined) value = v
    }

    function end_drag() {
        ViewportState.interacting = false
        ViewportState.interaction_ended()
    }

    Item {
        id: face
        objectName: "face"
        width: root.width
        height: root.height
        opacity: root.enabled ? 1 : 0.4

        Text {
            id: caption
            objectName: "caption"
            textFormat: Text.PlainText
            width: root.header.caption_width
            height: root.column.track_y - 6
            text: root.label
            font.family: "Inter"
            font.pixelSize: 12
            color: root.active ? "#eeece6" : "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: root.label
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        }

        Loader {
            id: value_display
            objectName: "value_display"
            active: !root.editing
            x: root.header.value_x
            width: root.header.value_width
            height: caption.height
            sourceComponent: AdjustmentSliderValue { slider: root }
        }

        Loader {
            id: value_editor
            objectName: "value_editor"
            active: root.editing
            x: root.header.value_x
            width: 76
            height: caption.height
            sourceComponent: AdjustmentSliderValueInput { slider: root }
        }

        Item {
            id: track_area
            objectName: "track_area"
            y: root.column.track_y
            width: root.width
            height: 24

            Repeater {
                objectName: "ticks"
                model: DevelopRules.ticks(root.minimum, root.maximum, root.tick_step, root.mark_count > 0, root.width)
                Rectangle {
                    required property real modelData
                    x: modelData
                    y: 16
                    width: 1.5
                    height: 5
                    radius: 0.75
                    color: "#858277"
                    opacity: 0.8
                }
            }

            Repeater {
                objectName: "marks"
                model: root.marks
                Rectangle {
                    required property var modelData
                    readonly property var place: DevelopRules.mark(Number(modelData), root.minimum, root.maximum, root.width)
                    x: place.x
                    y: 16
                    width: 1.5
                    height: 5
                    radius: 0.75
                    color: "#858277"
                    opacity: 0.8
                    visible: place.shown
                }
            }

            Item {
                id: track_layer
                x: 7
                y: root.plain_track ? 7 : 6
                width: root.width - 14
                height: root.plain_track ? 4 : 6
                opacity: root.plain_track || root.active ? 1 : 0.85
                Behavior on opacity { NumberAnimation { duration: PlatformState.duration_short } }

                Rectangle {
                    objectName: "track"
                    anchors.fill: parent
                    radius: root.plain_track ? 2 : 3
                    // A Rectangle with a transparent colour draws no gradient either: any opaque
                    // colour lets the gradient show.
                    color: root.plain_track ? "#3a3a33" : root.brush_is_gradient ? "#ffffff" : root.brush_colour
                    gradient: root.brush_is_gradient ? root.track_brush : null
                }
                Rectangle {
                    objectName: "track_overlay"
                    anchors.fill: parent
                    radius: root.plain_track ? 2 : 3
                    color: root.overlay_is_gradient ? "#ffffff" : root.track_overlay
                    gradient: root.overlay_is_gradient ? root.track_overlay : null
                }
            }

            Loader {
                objectName: "fill"
                active: root.plain_track
                sourceComponent: Rectangle {
                    x: Math.min(root.thumb_center, root.default_x)
                    y: 7
                    width: Math.abs(root.thumb_center - root.default_x)
                    height: 4
                    radius: 2
                    color: root.active ? root.accent : root.dark_accent
                }
            }

            Rectangle {
                objectName: "default_marker"
                x: root.default_x - 1
                y: 3
                width: 2
                height: 18
                radius: 1
                color: "#b6b3a8"
                visible: root.minimum < root.default_value && root.default_value < root.maximum
            }

            // The thumb's shadow (offset 1 down, blurred about 6 px): stacked rings of a
            // translucent black, as Qt 6.4 has no shadow effect.
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    readonly property real grow: (index + 1) * 1
                    x: thumb.x - grow
                    y: thumb.y + 1 - grow
                    width: thumb.width + 2 * grow
                    height: width
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.21)
                }
            }

            Rectangle {
                id: thumb
                objectName: "thumb"
                x: root.thumb_center - width / 2
                y: 9 - width / 2
                width: thumb_size.size
                height: width
                radius: width / 2
                color: "#ffffff"
                border.color: root.accent
                border.width: !root.plain_track && root.modified ? 2 : 0

                // The size eases to the slider's thumb size (ease-out).
                QtObject {
                    id: thumb_size
                    property real size: root.thumb_size
                    Behavior on size {
                        NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                    }
                }
            }

            MouseArea {
                id: touch
                objectName: "touch"
                width: root.width
                height: 24
                enabled: root.enabled
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
                // A drag on the track never turns into a scroll of the panel around it.
                preventStealing: true
                cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                // Only a left press drags; any press's end ends the drag.
                property bool left_held: false

                onPressed: mouse => {
                    if (mouse.button !== Qt.LeftButton) return
                    left_held = true
                    ViewportState.interacting = true
                    const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
                    const at = touch.mapToItem(null, mouse.x, mouse.y)
                    if (DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y))
                        root.value = root.default_value
                    else
                        root.set_from_x(mouse.x)
                }
                onPositionChanged: mouse => { if (left_held) root.set_from_x(mouse.x) }
                onReleased: {
                    left_held = false
                    root.end_drag()
                }
                onCanceled: {
                    left_held = false
                    root.end_drag()
                }
                onPressedChanged: {
                    if (pressed) return
                    left_held = false
                    root.end_drag()
                }
                onDoubleClicked: mouse => { if (mouse.button === Qt.LeftButton) root.value = root.default_value }
            }
        }
    }
}
