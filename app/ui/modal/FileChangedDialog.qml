import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Modal

// The open photo's file changed on disk (keep what is shown, or reload) or is gone (OK closes
// the photo). Texts and buttons follow the state while the dialog is shown.
ModalCard {
    id: dialog

    // 1 changed, 2 missing.
    property int file_changed
    property string file_name

    max_width: ModalRules.prompt_card_width()
    icon: "qrc:/vantrel/icons/triangle-alert.svg"
    tone: 1
    title: ModalRules.file_changed_title(file_changed)
    message: ModalRules.file_changed_message(file_changed, file_name)

    buttons: [
        Button {
            objectName: "keep_button"
            visible: dialog.file_changed === 1
            text: "Keep this version"
            onClicked: DialogsState.file_changed_choice(0)
        },
        PrimaryButton {
            objectName: "reload_button"
            visible: dialog.file_changed === 1
            text: "Reload"
            onClicked: DialogsState.file_changed_choice(1)
        },
        PrimaryButton {
            objectName: "ok_button"
            visible: dialog.file_changed === 2
            text: "OK"
            onClicked: DialogsState.file_changed_choice(2)
        }
    ]
}
