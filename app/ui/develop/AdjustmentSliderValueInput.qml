import QtQuick
import Vantrel.Globals
import Vantrel.Develop
import Vantrel.Widgets

// The field that replaces the slider's value while the user types one: it opens focused with the
// number selected; Enter or leaving the field commits, Escape abandons. A text that is no finite
// number closes the field and keeps the value.
Rectangle {
    id: root

    required property Item slider

    objectName: "value_input"
    width: 76
    color: "#10100e"
    border.width: 1
    border.color: slider.dark_accent
    radius: 6

    // Only a number commits; a host conversion (kelvin, pixels) reads it in the host's units, and
    // its result is snapped to the step and clamped like any typed value.
    function commit_text(text) {
        const host_value = slider.parse_text ? slider.parse_text(text) : undefined
        const v = DevelopRules.commit_text(text, slider.minimum, slider.maximum, slider.step, host_value)
        if (v !== undefined) slider.value = v
        slider.editing = false
    }

    // The field stretches; the unit label keeps its own width; 6 px padding, 4 px apart.
    readonly property var row: WidgetRules.solve_box(
        [{ min: 0, preferred: 0, stretch: 1 },
         { min: unit_width, preferred: unit_width, max: unit_width, visible: slider.unit !== "" }],
        { padding_start: 6, padding_end: 6, spacing: 4, alignment: "stretch" }, width)
    readonly property real unit_width: unit_label.item ? unit_label.item.implicitWidth : 0

    Item {
        anchors.fill: parent

        TextInput {
            id: field
            objectName: "field"
            x: root.row[0].position
            width: root.row[0].size
            height: root.height
            // Follows the value until the user types; then keeps what was typed.
            text: root.slider.format_value(root.slider.value)
            onTextEdited: text = text
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            color: "#eeece6"
            selectionColor: root.slider.dark_accent
            selectedTextColor: "#ffffff"
            horizontalAlignment: TextInput.AlignRight
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            clip: true
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: text

            Component.onCompleted: {
                forceActiveFocus()
                selectAll()
            }
            onAccepted: root.commit_text(text)
            Keys.onEscapePressed: event => {
                event.accepted = true
                root.slider.editing = false
            }
            onActiveFocusChanged: if (!activeFocus && root.slider.editing) root.commit_text(text)
        }

        Loader {
            id: unit_label
            active: root.slider.unit !== ""
            x: root.row[1].position
            width: root.row[1].size
            height: root.height
            sourceComponent: Text {
                objectName: "unit"
                textFormat: Text.PlainText
                text: root.slider.unit
                height: root.height
                font.family: "Inter"
                font.pixelSize: 11
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
