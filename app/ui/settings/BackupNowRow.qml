import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Cloud page's backup action: saves the open photo's edit now. Its status line shows while
// the status is not empty; the button waits while no catalog is open or any backup runs.
SettingsActionRow {

    objectName: "backup_now_row"
    title: "Back up now"
    note: SettingsState.backup_status

    Button {
        objectName: "backup_now_button"
        text: SettingsState.cloud_backup_running ? "Backing up…" : "Back up"
        icon: "qrc:/vantrel/icons/cloud.svg"
        enabled: SettingsState.catalog_open && !SettingsState.cloud_backup_running
                 && !SettingsState.catalog_backup_busy && !SettingsState.import_edits_busy
        onClicked: SettingsState.save_open_edit()
    }
}
