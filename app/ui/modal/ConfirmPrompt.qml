import QtQuick
import Vantrel.Widgets
import Vantrel.Modal

// A yes-or-no question over the whole window: the left button answers false, the right one
// true. Nothing else answers it, and answering does not close it: the answer's handler clears
// the flag that shows it.
ModalCard {
    id: prompt

    property string cancel_label: "Cancel"
    property string confirm_label
    signal answered(bool confirmed)

    max_width: ModalRules.prompt_card_width()

    buttons: [
        Button {
            objectName: "cancel_button"
            text: prompt.cancel_label
            onClicked: prompt.answered(false)
        },
        PrimaryButton {
            objectName: "confirm_button"
            text: prompt.confirm_label
            onClicked: prompt.answered(true)
        }
    ]
}
