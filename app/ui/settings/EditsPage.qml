import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Edits page: the catalog's summary and last backup with the back-up button, the page's
// option rows and, while files can be picked, the import and restore rows under a divider.
Item {
    id: page

    readonly property bool busy: SettingsState.catalog_backup_busy || SettingsState.import_edits_busy
    // "Edits save automatically." unless changes wait for the catalog to take them.
    readonly property string backup_line: SettingsState.catalog_last_backup === ""
                                          ? SettingsState.catalog_saving
                                          : SettingsState.catalog_last_backup + ". " + SettingsState.catalog_saving
    readonly property bool file_rows: SettingsState.can_choose_files
    readonly property alias options: options
    readonly property alias back_up_row: back_up_row

    readonly property var layout_info: PageColumnRules.edits_page({
        title: "CATALOG",
        summary: { text: SettingsState.catalog_summary, size: 14 },
        last_backup: page.backup_line,
        back_up_label: back_up_row.title,
        back_up_width: back_up_row.button_widths.length > 0 ? back_up_row.button_widths[0] : 0,
        options: page.fixed(options.implicitHeight),
        can_pick_files: page.file_rows,
        import_row: import_slot.item ? import_slot.item.layout_info : page.fixed(0),
        restore_row: restore_slot.item ? restore_slot.item.layout_info : page.fixed(0)
    }, width)

    function fixed(h) { return { minimum: h, preferred: h, maximum: h, stretch: 0 } }
    // Blocks stand 18 px apart; the three file blocks come and go together.
    function below(block) { return block.y + block.height + 18 }

    objectName: "edits_page"
    implicitHeight: (page.file_rows ? restore_slot : options).y + (page.file_rows ? restore_slot : options).height

    Item {
        id: blocks
        width: page.width
        height: page.implicitHeight

        Column {
            id: head
            objectName: "catalog_head"
            width: page.width
            spacing: 4

            SectionTitle {
                width: page.width
                text: "CATALOG"
            }
            Text {
                objectName: "summary"
                textFormat: Text.PlainText
                width: page.width
                text: SettingsState.catalog_summary
                color: SettingsState.catalog_open ? "#eeece6" : PlatformState.red_light
                font.family: "Inter"
                font.pixelSize: 14
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "backup_line"
                textFormat: Text.PlainText
                width: page.width
                text: page.backup_line
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        SettingsActionRow {
            id: back_up_row
            objectName: "back_up_row"
            y: page.below(head)
            width: page.width
            height: layout_info.preferred
            title: "Back up"

            Button {
                objectName: "back_up_button"
                text: SettingsState.catalog_backup_text
                icon: "qrc:/vantrel/icons/save.svg"
                enabled: SettingsState.catalog_open && !page.busy
                onClicked: SettingsState.save_catalog_copy()
            }
        }

        Divider {
            id: divider
            y: page.below(back_up_row)
            width: page.width
        }

        SettingsPageOptions {
            id: options
            y: page.below(divider)
            width: page.width
        }

        Loader {
            id: files_divider
            objectName: "files_divider_slot"
            y: page.below(options)
            active: page.file_rows
            visible: active
            width: page.width
            height: active ? 1 : 0
            sourceComponent: Divider {}
        }

        Loader {
            id: import_slot
            objectName: "import_slot"
            y: page.below(files_divider)
            active: page.file_rows
            visible: active
            width: page.width
            height: item ? item.layout_info.preferred : 0
            sourceComponent: CatalogImportRow {}
        }

        Loader {
            id: restore_slot
            objectName: "restore_slot"
            y: page.below(import_slot)
            active: page.file_rows
            visible: active
            width: page.width
            height: item ? item.layout_info.preferred : 0
            sourceComponent: CatalogRestoreRow {}
        }
    }
}
