import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// Chooses which groups of a photo's settings go onto the settings clipboard. It shows
// CopyPasteState and calls its callbacks; the editor does the work. A key handler takes the focus
// when the dialog is made: Escape closes, Return copies while a group is ticked.
DialogFrame {
    id: dialog

    property real layer_width
    property real layer_height

    width: layer_width
    height: layer_height
    max_width: 500

    Item {
        id: keys
        objectName: "copy_keys"
        implicitHeight: 0
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                CopyPasteState.dialog_visible = false
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = CopyPasteState.any_chosen
                if (CopyPasteState.any_chosen) CopyPasteState.confirm_copy()
            } else {
                event.accepted = false
            }
        }
    }

    DialogTitle {
        objectName: "copy_title"
        icon: "qrc:/vantrel/icons/copy.svg"
        title: "Copy settings"
    }

    DialogMessage {
        objectName: "copy_explanation"
        text: "From " + CopyPasteState.source_name
              + ". Pasting applies only what's ticked; the crop, masks and spots stay each photo's own."
    }

    CheckListAllNone {
        objectName: "copy_list"
        title: "Copy"
        model: CopyPasteState.groups
        onToggled: (index, ticked) => CopyPasteState.toggle_group(index, ticked ? 1 : 0)
        onSet_all: (ticked) => CopyPasteState.set_all_groups(ticked ? 1 : 0)
    }

    DialogButtons {
        top_gap: 0
        Button {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: CopyPasteState.dialog_visible = false
        }
        PrimaryButton {
            objectName: "copy_button"
            text: "Copy"
            enabled: CopyPasteState.any_chosen
            onClicked: CopyPasteState.confirm_copy()
        }
    }

    Component.onCompleted: keys.forceActiveFocus()
}
