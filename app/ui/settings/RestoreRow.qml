import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// Replaces all edits with a catalog backup, in two steps. "Restore…" asks; the row then warns
// and offers "Cancel" and the red "Choose backup…", which closes the question before it reports
// `chosen`, whose handler picks the file. The question is SettingsState.restore_confirming,
// shared by every restore row, so it outlives the row and shows on both pages at once.
SettingsActionRow {
    id: restore_row

    signal chosen()

    readonly property bool confirming: SettingsState.restore_confirming
    readonly property bool busy: SettingsState.catalog_backup_busy || SettingsState.import_edits_busy

    note: confirming ? "Replaces all edits; the catalog is backed up first." : ""

    Loader {
        objectName: "restore_slot"
        active: !restore_row.confirming
        visible: active
        sourceComponent: Button {
            objectName: "restore_button"
            text: "Restore…"
            enabled: !restore_row.busy
            onClicked: SettingsState.restore_confirming = true
        }
    }

    Loader {
        objectName: "cancel_slot"
        active: restore_row.confirming
        visible: active
        sourceComponent: Button {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: SettingsState.restore_confirming = false
        }
    }

    Loader {
        objectName: "choose_slot"
        active: restore_row.confirming
        visible: active
        sourceComponent: DangerButton {
            objectName: "choose_button"
            text: "Choose backup…"
            onClicked: {
                SettingsState.restore_confirming = false
                restore_row.chosen()
            }
        }
    }
}
