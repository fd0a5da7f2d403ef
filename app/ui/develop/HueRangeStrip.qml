import QtQuick
import Vantrel.Common
import Vantrel.Develop
import Vantrel.Globals
import Vantrel.Widgets

// Chooses the hues a colour shift acts on: a centre (the handle) and a range around it (the two
// end markers) over a bar showing `range_strip`, with the shifted result in the band below. A
// press moves the centre unless it lands on the handle; a press on an end drags the range; a
// double click resets the range to 60°.
Item {
    id: root

    property string label: ""
    property string value_text: ""
    property real hue: 0
    property real range: 0
    // 360 × 1 images of the hue circle (QImage): the selected range, and where each hue goes.
    property var range_strip
    property var result_strip

    property bool range_mode: false
    readonly property bool active: touch.containsMouse || touch.pressed
    readonly property bool dragging_end: touch.pressed && range_mode
    readonly property var at: DevelopRules.strip_positions(width, hue, range)
    readonly property real header_height: Math.ceil(caption_metrics.height)

    implicitWidth: header_hints.preferred
    implicitHeight: header_height + 40

    FontMetrics {
        id: caption_metrics
        font.family: "Inter"
        font.pixelSize: 12
    }
    FontMetrics {
        id: value_metrics
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
    }

    readonly property var header_cells: {
        const caption = Math.ceil(caption_metrics.advanceWidth(label))
        const value = Math.ceil(value_metrics.advanceWidth(value_text))
        return [{ min: caption, preferred: caption, stretch: 1 }, { min: value, preferred: value, stretch: 1 }]
    }
    readonly property var header_hints: WidgetRules.box_hints(header_cells, {})
    readonly property var header_places: WidgetRules.solve_box(header_cells, {}, width)

    function set_hue(x) {
        const h = DevelopRules.strip_hue(x, width)
        if (h !== undefined) root.hue = h
    }
    function set_range(x) {
        const r = DevelopRules.strip_range(x, width, hue)
        if (r !== undefined) root.range = r
    }
    function end_press() {
        ViewportState.interacting = false
        ViewportState.interaction_ended()
    }

    Item {
        objectName: "header"
        width: root.width
        height: root.header_height

        Text {
            objectName: "caption"
            textFormat: Text.PlainText
            x: root.header_places[0].position
            width: root.header_places[0].size
            height: parent.height
            text: root.label
            font: caption_metrics.font
            color: root.active ? "#eeece6" : "#b6b3a8"
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        }
        Text {
            objectName: "value"
            textFormat: Text.PlainText
            x: root.header_places[1].position
            width: root.header_places[1].size
            height: parent.height
            text: root.value_text
            font: value_metrics.font
            color: PlatformState.accent_hover
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    Item {
        id: bar_row
        objectName: "bar_row"
        y: root.header_height + 6
        width: root.width
        height: 22

        Rectangle {
            objectName: "bar"
            x: 7
            y: 7
            width: Math.max(0, root.width - 14)
            height: 8
            radius: 4
            color: "#10100e"
            clip: true
            StillImage {
                anchors.fill: parent
                image: root.range_strip
                stretch: true
            }
        }

        Repeater {
            model: [root.at.left, root.at.right]
            Item {
                required property int index
                required property real modelData
                objectName: "marker_" + index
                readonly property real marker_width: DevelopRules.strip_marker_width(touch.pressed, root.range_mode)
                x: modelData - marker_width / 2
                y: 1
                width: marker_width
                height: 20
                BoxShadow {
                    anchors.fill: parent
                    radius: 2
                    blur: 4
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: "#ffffff"
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 96 / 255)
                }
            }
        }

        Item {
            id: handle
            objectName: "handle"
            property real size: DevelopRules.strip_handle_size(touch.pressed, root.range_mode, root.active)
            Behavior on size {
                NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
            x: root.at.centre - size / 2
            y: (22 - size) / 2
            width: size
            height: size
            BoxShadow {
                anchors.fill: parent
                radius: handle.size / 2
                blur: 6
                offset_y: 1
            }
            Rectangle {
                anchors.fill: parent
                radius: handle.size / 2
                color: "#ffffff"
            }
        }

        MouseArea {
            id: touch
            objectName: "touch"
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
            cursorShape: Qt.PointingHandCursor
            property bool left_held: false

            onPressed: mouse => {
                if (mouse.button !== Qt.LeftButton) return
                left_held = true
                ViewportState.interacting = true
                const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
                const at = touch.mapToItem(null, mouse.x, mouse.y)
                if (DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y)) {
                    root.range = 60
                    return
                }
                const press = DevelopRules.strip_press(mouse.x, root.width, root.hue, root.range)
                root.range_mode = press.range_mode
                if (press.hue !== undefined) root.hue = press.hue
            }
            onPositionChanged: mouse => {
                if (!left_held) return
                if (root.range_mode) root.set_range(mouse.x)
                else root.set_hue(mouse.x)
            }
            onReleased: {
                left_held = false
                root.end_press()
            }
            onCanceled: {
                left_held = false
                root.end_press()
            }
            onPressedChanged: {
                if (pressed) return
                left_held = false
                root.end_press()
            }
            onDoubleClicked: mouse => { if (mouse.button === Qt.LeftButton) root.range = 60 }
        }
    }

    Rectangle {
        objectName: "band"
        x: 7
        y: root.header_height + 6 + 22 + 6
        width: Math.max(0, root.width - 14)
        height: 6
        radius: 3
        color: "transparent"
        clip: true
        StillImage {
            anchors.fill: parent
            image: root.result_strip
            stretch: true
        }
    }
}
