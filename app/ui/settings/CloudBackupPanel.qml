import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Cloud page: the cloud drives found (or a note that there are none), the page's option
// rows and, while a drive is found, the backup and restore rows. This desktop finds no drive, so
// it shows the title, the note, a divider and an empty list; the rest is built all the same.
Item {
    id: panel

    readonly property bool has_drive: SettingsState.has_cloud_folders
    readonly property bool has_notice: has_drive && SettingsState.cloud_notice !== ""
    readonly property alias options: options

    readonly property var layout_info: PageColumnRules.cloud_page({
        title: "CLOUD STORAGE",
        first_line: has_drive ? null : { text: panel.no_drive_note, size: 14 },
        lines: SettingsState.cloud_folders.values.map(name => ({ text: String(name), size: 14 })),
        last_line: has_notice ? SettingsState.cloud_notice : null,
        options: { minimum: options.implicitHeight, preferred: options.implicitHeight,
                   maximum: options.implicitHeight, stretch: 0 },
        panel_divider: has_drive,
        backup_panel: backup_slot.item ? backup_slot.item.layout_info : null,
        restore_row: restore_slot.item ? restore_slot.item.layout_info : null
    }, width)
    readonly property string no_drive_note: "Neither OneDrive nor iCloud Drive is set up on this computer."

    // The last block present: the rows under the list exist only while a drive is found.
    readonly property Item last_block: restore_slot.active ? restore_slot : backup_slot.active ? backup_slot : options
    // Blocks stand 18 px apart.
    function below(block) { return block.y + block.height + 18 }

    objectName: "cloud_page"
    implicitHeight: last_block.y + last_block.height

    Item {
        id: blocks
        width: panel.width
        height: panel.implicitHeight

        Column {
            id: storage
            objectName: "cloud_storage"
            width: panel.width
            spacing: 4

            SectionTitle {
                width: panel.width
                text: "CLOUD STORAGE"
            }
            Loader {
                objectName: "no_drive_slot"
                active: !panel.has_drive
                visible: active
                width: panel.width
                sourceComponent: Text {
                    objectName: "no_drive_note"
                    textFormat: Text.PlainText
                    text: panel.no_drive_note
                    color: "#eeece6"
                    font.family: "Inter"
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Repeater {
                model: SettingsState.cloud_folders
                Text {
                    textFormat: Text.PlainText
                    // The row model's own role, not modelData: modelData misses rows changed in place.
                    required property var model
                    objectName: "drive_row"
                    width: panel.width
                    text: String(model.value !== undefined ? model.value : model.modelData)
                    color: "#eeece6"
                    font.family: "Inter"
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Loader {
                objectName: "notice_slot"
                active: panel.has_notice
                visible: active
                width: panel.width
                sourceComponent: Text {
                    objectName: "notice"
                    textFormat: Text.PlainText
                    text: SettingsState.cloud_notice
                    color: "#858277"
                    font.family: "Inter"
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Divider {
            id: divider
            y: panel.below(storage)
            width: panel.width
        }

        SettingsPageOptions {
            id: options
            y: panel.below(divider)
            width: panel.width
        }

        Loader {
            id: panel_divider
            objectName: "panel_divider_slot"
            y: panel.below(options)
            active: panel.has_drive
            visible: active
            width: panel.width
            height: active ? 1 : 0
            sourceComponent: Divider {}
        }

        Loader {
            id: backup_slot
            objectName: "backup_slot"
            y: panel.below(panel_divider)
            active: panel.has_drive
            visible: active
            width: panel.width
            height: item ? item.layout_info.preferred : 0
            sourceComponent: BackupNowRow {}
        }

        Loader {
            id: restore_slot
            objectName: "restore_slot"
            y: panel.below(backup_slot)
            active: panel.has_drive && SettingsState.can_choose_files
            visible: active
            width: panel.width
            height: item ? item.layout_info.preferred : 0
            sourceComponent: CloudRestoreRow {}
        }
    }
}
