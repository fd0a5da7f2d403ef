import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// Brings edits made elsewhere into the open catalog: from a photo folder's edits file or from
// another catalog. Both wait while no catalog is open or a catalog job runs.
SettingsActionRow {
    id: import_row

    readonly property bool can_start: SettingsState.catalog_open
                                      && !SettingsState.catalog_backup_busy && !SettingsState.import_edits_busy

    objectName: "catalog_import_row"
    title: "Import edits"

    Button {
        objectName: "folder_button"
        text: "Folder…"
        enabled: import_row.can_start
        onClicked: SettingsState.import_edits(1)
    }

    Button {
        objectName: "catalog_button"
        text: "Catalog…"
        enabled: import_row.can_start
        onClicked: SettingsState.import_edits(0)
    }
}
