import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Modal

// Asked while a batch export is paused: go on, or stop it, deleting what it wrote when the tick
// says so and something was written. The photo in hand when it opened is finished while it waits
// and joins the count; a stop before that leaves it out, as the message says.
ModalCard {
    id: prompt

    readonly property int exported: DialogsState.exported_count

    max_width: ModalRules.prompt_card_width()
    icon: "qrc:/vantrel/icons/triangle-alert.svg"
    tone: 1
    title: "Stop exporting?"
    message: ModalRules.stop_export_message(exported, DialogsState.export_destination, DialogsState.export_in_hand)
    // The tick only while something was written.
    extra_row_shown: exported > 0
    extra_row_height: 30
    extra_row: SwitchRow {
        objectName: "delete_row"
        width: parent.width
        text: "Delete the photos exported so far"
        checked: DialogsState.delete_exported
        onToggled: (on) => DialogsState.delete_exported = on
    }

    buttons: [
        Button {
            objectName: "continue_button"
            text: "Continue exporting"
            onClicked: DialogsState.continue_export()
        },
        DangerButton {
            objectName: "stop_button"
            text: ModalRules.stop_export_label(prompt.exported, DialogsState.delete_exported)
            onClicked: DialogsState.stop_export(ModalRules.stop_export_deletes(prompt.exported,
                                                                               DialogsState.delete_exported) ? 1 : 0)
        }
    ]
}
