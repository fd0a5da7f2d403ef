import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The stepped slider of the settings rows: one tick per option, a thumb that snaps to the ticks
// while the button is held, and the previewed option's label at the right. The choice is reported
// once, on release, and only when it differs from `value`; the host stores it and feeds it back
// through `value`, or the thumb slides back.
Item {
    id: root

    // The labels in step order: a list of strings or a global's row model.
    property var options: []
    property int value: 0
    signal value_chosen(int index)

    readonly property int option_count: !options ? 0 : options.count !== undefined ? options.count : options.length
    function option_at(i) { return options.at ? options.at(i) : options[i] }
    readonly property var slider: WidgetRules.step_slider(width, option_count)
    // The step under the pointer while the button is held, else the host's value.
    property int dragged_index: 0
    readonly property int displayed_index: touch.pressed ? dragged_index : value
    readonly property real displayed_x: step_x(displayed_index)

    function step_x(i) {
        const steps = slider.steps
        if (i >= 0 && i < steps.length) return steps[i]
        // An index past the steps still places the thumb on the step line.
        return 8 + i * slider.track_length / (steps.length - 1)
    }

    implicitHeight: 28
    height: 28

    Item {
        id: slider_area
        objectName: "slider_area"
        width: Math.max(0, root.width - 64)
        height: 28

        Rectangle {
            objectName: "track"
            x: 8
            y: 12.5
            width: Math.max(0, root.slider.track_length)
            height: 3
            radius: 1.5
            color: "#3a3a33"
        }
        Rectangle {
            objectName: "track_fill"
            x: 8
            y: 12.5
            width: Math.max(0, root.displayed_x - 8)
            height: 3
            radius: 1.5
            color: PlatformState.accent
        }
        Repeater {
            objectName: "ticks"
            model: root.option_count
            delegate: Rectangle {
                required property int index
                objectName: "tick_" + index
                x: root.step_x(index) - 3.5
                y: 10.5
                width: 7
                height: 7
                radius: 3.5
                border.width: 1
                readonly property bool reached: index <= root.displayed_index
                color: reached ? PlatformState.accent : "#2a2a25"
                border.color: reached ? PlatformState.accent : "#3a3a33"
            }
        }
        Rectangle {
            id: thumb
            objectName: "thumb"
            x: root.displayed_x - 7
            y: 7
            width: 14
            height: 14
            radius: 7
            color: touch.pressed ? PlatformState.accent_pressed : touch.containsMouse ? PlatformState.accent_hover : PlatformState.accent
            Behavior on x { NumberAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
        }
        MouseArea {
            id: touch
            objectName: "slider_touch"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => root.dragged_index = WidgetRules.step_at(root.width, root.option_count, mouse.x)
            onPositionChanged: mouse => {
                if (pressed) root.dragged_index = WidgetRules.step_at(root.width, root.option_count, mouse.x)
            }
            onReleased: mouse => {
                const chosen = WidgetRules.step_chosen(root.width, root.option_count, mouse.x, root.value)
                if (chosen >= 0) root.value_chosen(chosen)
            }
        }
    }

    Text {
        objectName: "value_label"
        textFormat: Text.PlainText
        x: root.width - 52
        width: 52
        height: 28
        text: root.displayed_index >= 0 && root.displayed_index < root.option_count ? String(root.option_at(root.displayed_index)) : ""
        font.pixelSize: 12
        font.weight: 600
        color: "#eeece6"
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
