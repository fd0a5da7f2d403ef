import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Presets page: "YOUR PRESETS" over either the note or the list of the user's presets, a
// divider, and the presets folder line with its path and the "Show" and "Import…" buttons.
// Each optional piece exists only while its condition holds and then takes no room.
Item {
    id: page

    readonly property bool has_presets: SettingsState.user_presets.count > 0
    readonly property string note_text: "No presets yet. Save one from the preset picker."
    readonly property string folder: SettingsState.presets_folder
    readonly property bool show_path: folder !== ""

    // The button group: "Show" and "Import…", 6 px apart, as present.
    readonly property var buttons: [show_slot.item, import_slot.item].filter(b => b)
    readonly property real buttons_width: {
        let w = 0
        for (const b of buttons) w += b.width
        return w + 6 * Math.max(0, buttons.length - 1)
    }
    readonly property real folder_width: Math.max(0, width - 16 - buttons_width)

    readonly property var layout_info: PageColumnRules.presets_page({
        title: title.text,
        empty_note: page.has_presets ? null : page.note_text,
        list_height: page.has_presets ? 40 * SettingsState.user_presets.count : null,
        folder_label: folder_label.text,
        folder_path: page.show_path ? page.folder : null,
        buttons: page.buttons.length,
        buttons_width: page.buttons_width
    }, width)

    readonly property alias list_panel: panel_slot
    readonly property alias empty_note: note_slot

    // The upper block: the title, then 8 px below it the note or the list.
    readonly property real top_height: title.height + 8 + (page.has_presets ? panel_slot.height : note_slot.height)
    readonly property real folder_column_height: folder_label.height + (page.show_path ? 3 + path_slot.height : 0)
    readonly property real folder_row_height: Math.max(folder_column_height, buttons.length > 0 ? 32 : 0)
    readonly property real folder_row_y: top_height + 18 + 1 + 18

    SectionTitle {
        id: title
        width: page.width
        text: "YOUR PRESETS"
    }

    Loader {
        id: note_slot
        objectName: "empty_note"
        active: !page.has_presets
        y: title.height + 8
        width: page.width
        sourceComponent: Text {
            textFormat: Text.PlainText
            width: page.width
            text: page.note_text
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        id: panel_slot
        objectName: "preset_list_panel"
        active: page.has_presets
        y: title.height + 8
        width: page.width
        sourceComponent: PresetListPanel {}
    }

    Divider {
        objectName: "divider"
        y: page.top_height + 18
        width: page.width
    }

    // The folder line: the label (and the path under it) centred against the buttons.
    Item {
        id: folder_row
        objectName: "folder_row"
        y: page.folder_row_y
        width: page.width
        height: page.folder_row_height

        Text {
            id: folder_label
            y: (folder_row.height - page.folder_column_height) / 2
            width: page.folder_width
            text: "Presets folder"
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Loader {
            id: path_slot
            objectName: "folder_path"
            active: page.show_path
            y: folder_label.y + folder_label.height + 3
            width: page.folder_width
            sourceComponent: Text {
                width: page.folder_width
                text: page.folder
                textFormat: Text.PlainText
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Row {
            objectName: "folder_buttons"
            x: folder_row.width - page.buttons_width
            y: (folder_row.height - 32) / 2
            spacing: 6

            Loader {
                id: show_slot
                objectName: "show_slot"
                active: SettingsState.can_reveal_folders
                visible: active
                sourceComponent: Button {
                    objectName: "show_button"
                    width: implicitWidth
                    text: "Show"
                    icon: "qrc:/vantrel/icons/folder-open.svg"
                    onClicked: SettingsState.open_presets_folder()
                }
            }

            Loader {
                id: import_slot
                objectName: "import_slot"
                active: SettingsState.can_choose_files
                visible: active
                sourceComponent: Button {
                    objectName: "import_button"
                    width: implicitWidth
                    text: "Import…"
                    onClicked: SettingsState.import_preset()
                }
            }
        }
    }
}
