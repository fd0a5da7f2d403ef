import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The question the history panel asks before it forgets the steps. Either answer ends the
// question; "Clear history" then clears.
Item {
    id: confirm

    // The panel whose confirming_clear the answers reset.
    required property Item panel

    readonly property var buttons: WidgetRules.solve_box(
        [{ min: cancel.implicitWidth, preferred: cancel.implicitWidth, max: cancel.implicitWidth },
         { min: clear.implicitWidth, preferred: clear.implicitWidth, max: clear.implicitWidth }],
        { spacing: 6, alignment: "end" }, 232)

    implicitWidth: Math.max(sentence.implicitWidth, cancel.implicitWidth + 6 + clear.implicitWidth) + 16
    implicitHeight: 8 + sentence.height + 8 + 32 + 8

    Text {
        id: sentence
        objectName: "sentence"
        x: 8
        y: 8
        width: 232
        text: "Forget every step but the current one? The edit stays as it is."
        font.family: "Inter"
        font.pixelSize: 12
        color: "#eeece6"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Button {
        id: cancel
        objectName: "cancel_button"
        x: 8 + confirm.buttons[0].position
        y: 8 + sentence.height + 8
        width: confirm.buttons[0].size
        height: 32
        text: "Cancel"
        onClicked: confirm.panel.confirming_clear = false
    }

    DangerButton {
        id: clear
        objectName: "clear_button"
        x: 8 + confirm.buttons[1].position
        y: 8 + sentence.height + 8
        text: "Clear history"
        // Ending the question drops this item, so the clear goes through the panel.
        onClicked: {
            const panel = confirm.panel
            panel.confirming_clear = false
            panel.clear_history()
        }
    }
}
