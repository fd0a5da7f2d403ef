import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Modal

// The layer of dialogs and windows over the window's screens: sixteen overlays in a fixed
// order (later ones on top), each made afresh when its flag turns true and dropped when it turns
// false. The layer itself draws nothing and takes no input; each overlay dims the window with
// its own backdrop, so only the topmost one can be used. Each is a key scope too: every prompt
// keeps all keys from what lies behind it, and Escape gives its cancelling answer where it has
// one to give (the crash-report and colour-profile questions are answered with the pointer only;
// Escape and Return close the notice).
Item {
    id: modal_layer

    // A dialog that held the keyboard focus went away, or a field of one passed Escape on: the
    // window takes the focus back.
    signal keyboard_released()

    // "Don't show again" is reported before the notice goes, and the notice is gone before its
    // action runs (closing it destroys it, so the action comes through its host).
    function close_notice() {
        if ((DialogsState.notice_options & 3) === 3) DialogsState.hide_notice()
        DialogsState.notice_visible = false
    }
    Keys.onEscapePressed: modal_layer.keyboard_released()

    // Windows and dialogs defined by other screens, plugged in by the window; each one is made
    // in its own place of the order while its flag holds.
    property Component settings_window: null
    property Component licences_window: null
    property Component file_info_window: null
    property Component export_dialog: null
    property Component import_dialog: null

    // 0: the settings window, which closes itself.
    Loader {
        id: settings_host
        objectName: "settings_host"
        anchors.fill: parent
        KeyScope { objectName: "settings_keys"; active: settings_host.active }
        active: SettingsState.settings_open && modal_layer.settings_window !== null
        onActiveChanged: if (!active) modal_layer.keyboard_released()
        sourceComponent: modal_layer.settings_window
    }

    // No preset deletion awaits confirmation when the window is built.
    Component.onCompleted: SettingsState.pending_delete_preset = ""

    // 1: the licences window.
    Loader {
        id: licences_host
        objectName: "licences_host"
        anchors.fill: parent
        KeyScope {
            objectName: "licences_keys"
            active: licences_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.licences_open = false
        }
        active: DialogsState.licences_open && modal_layer.licences_window !== null
        sourceComponent: modal_layer.licences_window
        Connections {
            target: licences_host.item
            ignoreUnknownSignals: true
            function onClose() { DialogsState.licences_open = false }
        }
    }

    // 2: the file-information window, titled with the name of the photo it describes.
    Loader {
        id: file_info_host
        objectName: "file_info_host"
        anchors.fill: parent
        KeyScope { objectName: "file_info_keys"; active: file_info_host.active }
        active: DialogsState.file_info_open && modal_layer.file_info_window !== null
        sourceComponent: modal_layer.file_info_window
        // Bound as the window loads: a Binding whose `when` looked into the item depended on
        // the property it set, a loop.
        onLoaded: if ("file_name" in item) item.file_name = Qt.binding(() => DialogsState.file_info_name)
        Connections {
            target: file_info_host.item
            ignoreUnknownSignals: true
            function onClose() { DialogsState.file_info_open = false }
        }
    }

    // 3: the offer to download a camera maker's colour profiles.
    Loader {
        id: download_prompt_host
        objectName: "download_prompt_host"
        anchors.fill: parent
        KeyScope { objectName: "download_prompt_keys"; active: download_prompt_host.active; keys: KeyScope.Modal }
        active: FilmState.download_prompt_open
        sourceComponent: ColourProfilePrompt {
            maker: FilmState.vendor_name
            onAnswered: (download) => FilmState.answer_download_prompt(download ? 1 : 0)
        }
    }

    // 4: saving the edit as a preset; the name field takes the focus with its text selected.
    Loader {
        id: save_preset_host
        objectName: "save_preset_host"
        anchors.fill: parent
        KeyScope { objectName: "save_preset_keys"; active: save_preset_host.active }
        active: PresetsState.save_dialog_open
        onActiveChanged: if (!active) modal_layer.keyboard_released()
        sourceComponent: SavePresetDialog {
            layer_width: modal_layer.width
            layer_height: modal_layer.height
            name: PresetsState.save_name
            onNameChanged: PresetsState.save_name = name
            groups: PresetsState.details
            error_text: PresetsState.name_error
            replaces_existing: PresetsState.name_taken
            can_save: PresetsState.groups_chosen
            onCancel: PresetsState.save_dialog_open = false
            onGroup_toggled: (index, ticked) => PresetsState.toggle_group(index, ticked ? 1 : 0)
            onAll_groups: (ticked) => PresetsState.set_all_groups(ticked ? 1 : 0)
            onName_edited: (name) => PresetsState.check_name(name)
            onSave: (name) => PresetsState.save_preset(name)
        }
    }

    // 5: choosing what to copy of the photo's settings; it reads and answers CopyPasteState itself.
    Loader {
        id: copy_settings_host
        objectName: "copy_settings_host"
        anchors.fill: parent
        KeyScope { objectName: "copy_settings_keys"; active: copy_settings_host.active }
        active: CopyPasteState.dialog_visible
        onActiveChanged: if (!active) modal_layer.keyboard_released()
        sourceComponent: CopySettingsDialog {
            layer_width: modal_layer.width
            layer_height: modal_layer.height
        }
    }

    // 6: the export window.
    Loader {
        id: export_host
        objectName: "export_host"
        anchors.fill: parent
        KeyScope {
            objectName: "export_keys"
            active: export_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.export_dialog_open = false
        }
        active: DialogsState.export_dialog_open && modal_layer.export_dialog !== null
        sourceComponent: modal_layer.export_dialog
    }

    // 7: a paused batch export: go on or stop.
    Loader {
        id: stop_export_host
        objectName: "stop_export_host"
        anchors.fill: parent
        KeyScope {
            objectName: "stop_export_keys"
            active: stop_export_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.continue_export()
        }
        active: DialogsState.stop_export_prompt_open
        sourceComponent: StopExportPrompt {}
    }

    // 8: importing from a card or folder.
    Loader {
        id: import_host
        objectName: "import_host"
        anchors.fill: parent
        KeyScope { objectName: "import_keys"; active: import_host.active }
        active: DialogsState.import_open && modal_layer.import_dialog !== null
        sourceComponent: modal_layer.import_dialog
    }

    // 9: ejecting a card that is still in use.
    Loader {
        id: eject_host
        objectName: "eject_host"
        anchors.fill: parent
        KeyScope {
            objectName: "eject_keys"
            active: eject_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.eject_confirmed(0)
        }
        active: DialogsState.eject_prompt_visible
        sourceComponent: ConfirmPrompt {
            icon: "qrc:/vantrel/icons/eject.svg"
            title: DialogsState.eject_title
            message: DialogsState.eject_message
            confirm_label: "Eject"
            onAnswered: (confirmed) => DialogsState.eject_confirmed(confirmed ? 1 : 0)
        }
    }

    // 10: editing photos straight from a memory card.
    Loader {
        id: card_edit_host
        objectName: "card_edit_host"
        anchors.fill: parent
        KeyScope {
            objectName: "card_edit_keys"
            active: card_edit_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.card_edit_confirmed(0)
        }
        active: DialogsState.card_edit_prompt_visible
        sourceComponent: ConfirmPrompt {
            icon: "qrc:/vantrel/icons/triangle-alert.svg"
            tone: 1
            title: "Edit on the memory card?"
            message: "Photos on a card are slow to read and not backed up yet. Import them first, then edit the copies."
            confirm_label: "Open anyway"
            onAnswered: (confirmed) => DialogsState.card_edit_confirmed(confirmed ? 1 : 0)
        }
    }

    // 11: the open photo's file changed on disk or is gone.
    Loader {
        id: file_changed_host
        objectName: "file_changed_host"
        anchors.fill: parent
        // Escape keeps a changed file as shown and closes a missing one, its only answer.
        KeyScope {
            objectName: "file_changed_keys"
            active: file_changed_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.file_changed_choice(DialogsState.file_changed === 2 ? 2 : 0)
        }
        active: DialogsState.file_changed !== 0
        sourceComponent: FileChangedDialog {
            file_changed: DialogsState.file_changed
            file_name: DialogsState.file_changed_name
        }
    }

    // 12: whether to send crash reports.
    Loader {
        id: crash_reports_host
        objectName: "crash_reports_host"
        anchors.fill: parent
        KeyScope { objectName: "crash_reports_keys"; active: crash_reports_host.active; keys: KeyScope.Modal }
        active: DialogsState.crash_reports_question
        sourceComponent: ConfirmPrompt {
            icon: "qrc:/vantrel/icons/info.svg"
            title: "Send crash reports?"
            message: ModalRules.crash_report_consent()
            cancel_label: "Don't send"
            confirm_label: "Send reports"
            onAnswered: (confirmed) => DialogsState.crash_reports_choice(confirmed ? 1 : 0)
        }
    }

    // 13: the question before the window closes while edits wait or a batch export runs; Escape
    // keeps exporting, or tries to save the edits again.
    Loader {
        id: quit_prompt_host
        objectName: "quit_prompt_host"
        anchors.fill: parent
        KeyScope {
            objectName: "quit_prompt_keys"
            active: quit_prompt_host.active
            keys: KeyScope.Modal
            onEscape_pressed: DialogsState.quit_answered(0)
        }
        active: DialogsState.quit_prompt_visible
        sourceComponent: ConfirmPrompt {
            icon: "qrc:/vantrel/icons/triangle-alert.svg"
            tone: 1
            title: DialogsState.quit_prompt_title
            message: DialogsState.quit_prompt_message
            cancel_label: DialogsState.quit_prompt_cancel_label
            confirm_label: DialogsState.quit_prompt_confirm_label
            onAnswered: (confirmed) => DialogsState.quit_answered(confirmed ? 1 : 0)
        }
    }

    // 14: the notice, above every dialog.
    Loader {
        id: notice_host
        objectName: "notice_host"
        anchors.fill: parent
        // Escape and Return close it as "OK" does; the keys go back to where they were before it
        // came (a field that held them holds them again).
        KeyScope {
            objectName: "notice_keys"
            active: notice_host.active
            keys: KeyScope.Modal
            onEscape_pressed: modal_layer.close_notice()
            onReturn_pressed: modal_layer.close_notice()
        }
        active: DialogsState.notice_visible
        sourceComponent: NoticeDialog {
            title: DialogsState.notice_title
            message: DialogsState.notice_text
            action_label: DialogsState.notice_action_label
            offers_hide: (DialogsState.notice_options & 1) !== 0
            dont_show_again: (DialogsState.notice_options & 2) !== 0
            blue_badge: (DialogsState.notice_options & 4) !== 0
            onDont_show_againChanged: {
                const options = DialogsState.notice_options
                DialogsState.notice_options = dont_show_again ? options | 2 : options & ~2
            }
            onDismissed: modal_layer.close_notice()
            onAction: {
                modal_layer.close_notice()
                DialogsState.notice_action()
            }
        }
    }

    // 15: a file chooser is open: the desktop's isn't attached to the window, so the window holds
    // still under it, as under its own dialogs, taking no click, wheel turn, hover or key until
    // it answers. It draws nothing; Qt's own chooser is drawn above the layer and keeps its input.
    Loader {
        id: chooser_host
        objectName: "chooser_host"
        anchors.fill: parent
        KeyScope { objectName: "chooser_keys"; active: chooser_host.active; keys: KeyScope.Modal }
        active: DialogsState.chooser_open
        sourceComponent: MouseArea {
            objectName: "chooser_guard"
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
}
