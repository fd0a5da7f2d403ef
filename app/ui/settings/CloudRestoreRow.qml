import QtQuick
import Vantrel.Globals
import Vantrel.Settings

// The Cloud page's restore row, named after the backup's destination.
RestoreRow {
    objectName: "cloud_restore_row"
    title: "Restore from " + SettingsState.backup_target_name
    onChosen: SettingsState.restore_cloud_backup()
}
