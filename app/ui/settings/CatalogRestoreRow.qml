import QtQuick
import Vantrel.Globals
import Vantrel.Settings

// The Edits page's restore row: restores the catalog from a backup file.
RestoreRow {
    objectName: "catalog_restore_row"
    title: "Restore from a backup"
    onChosen: SettingsState.restore_backup()
}
