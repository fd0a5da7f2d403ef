import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Import

// Copies the photos of the memory card open in the library into a folder: where they come from,
// where they go (a click on the destination picks another folder), all photos or the selected
// ones, the videos too, one folder per day. It keeps nothing of its own: every value is a member
// of DialogsState, and only "Cancel" and "Import" close it.
DialogFrame {
    id: dialog

    property real available_width
    property real available_height

    readonly property string change_label: SettingsState.can_choose_files ? "Change" : ""
    readonly property bool can_change_destination: change_label !== ""
    signal change_destination()

    readonly property var scope_choices: DialogsState.import_scope_choices.values
    readonly property string scope_text: {
        const index = DialogsState.import_scope
        return index >= 0 && index < scope_choices.length ? String(scope_choices[index]) : ""
    }

    width: available_width
    height: available_height
    max_width: ImportRules.card_max_width()
    fixed_card_height: ImportRules.card_height(title.implicitHeight, scope_choice.active, options_row.implicitHeight,
                                               buttons.implicitHeight)

    onChange_destination: DialogsState.choose_import_folder()

    DialogTitle {
        id: title
        objectName: "import_title"
        icon: "qrc:/vantrel/icons/inbox.svg"
        title: "Import from " + DialogsState.import_source_summary
    }

    // All photos or the selected ones, offered only with photos selected.
    Loader {
        id: scope_choice
        objectName: "scope_choice"
        active: dialog.scope_choices.length >= 2
        visible: active
        sourceComponent: SegmentedControl {
            implicitHeight: 28
            labels: dialog.scope_choices
            onSelected: (index) => DialogsState.import_scope = index
            Binding on current_index { value: DialogsState.import_scope }
        }
    }

    Item {
        id: rows_block
        objectName: "rows_block"
        readonly property var place: ImportRules.rows_block(width)
        implicitHeight: place.height

        ImportRow {
            objectName: "source_row"
            width: rows_block.width
            height: 64
            tile_colour: PlatformState.blue
            icon: "qrc:/vantrel/icons/sd-card.svg"
            title: DialogsState.import_source_summary
            subtitle: dialog.scope_text
        }

        Icon {
            objectName: "arrow"
            x: rows_block.place.arrow_x
            y: rows_block.place.arrow_y
            width: 16
            height: 16
            source: "qrc:/vantrel/icons/arrow-down.svg"
            color: "#858277"
        }

        ImportRow {
            objectName: "destination_row"
            y: rows_block.place.destination_y
            width: rows_block.width
            height: 64
            tile_colour: PlatformState.accent
            icon: "qrc:/vantrel/icons/folder.svg"
            title: DialogsState.import_destination_name
            subtitle: DialogsState.import_destination_path
            interactive: dialog.can_change_destination
            change_label: dialog.change_label
            onClicked: dialog.change_destination()
        }
    }

    Item {
        id: options_row
        objectName: "options_row"
        readonly property bool has_videos: DialogsState.import_videos_label !== ""
        readonly property var cells: ImportRules.option_cells(width, has_videos, day_option.min_width, day_option.min_width)
        implicitHeight: 36

        // The card's videos, offered only when it holds some; with the selected photos only it
        // is drawn faint and takes no clicks.
        Loader {
            objectName: "videos_option"
            active: options_row.has_videos
            x: options_row.cells.length > 1 ? options_row.cells[0].position : 0
            width: options_row.cells.length > 1 ? options_row.cells[0].size : 0
            height: options_row.height
            sourceComponent: ImportOption {
                opacity: DialogsState.import_scope === 0 ? 1 : 0.45
                icon: "qrc:/vantrel/icons/video.svg"
                title: DialogsState.import_videos_label
                checked: DialogsState.import_videos
                interactive: DialogsState.import_scope === 0
                onToggled: (on) => DialogsState.import_videos = on
            }
        }

        ImportOption {
            id: day_option
            objectName: "day_option"
            x: options_row.cells[options_row.cells.length - 1].position
            width: options_row.cells[options_row.cells.length - 1].size
            height: options_row.height
            icon: "qrc:/vantrel/icons/calendar.svg"
            title: "Group into days"
            description: "Creates a subfolder for each day"
            checked: DialogsState.import_by_date
            onToggled: (on) => DialogsState.import_by_date = on
        }
    }

    DialogButtons {
        id: buttons
        objectName: "import_buttons"
        top_gap: 6

        Button {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: DialogsState.import_open = false
        }
        PrimaryButton {
            objectName: "import_button"
            text: "Import"
            // Closing destroys the dialog: the call goes through a reference taken before.
            onClicked: {
                const dialogs = DialogsState
                dialogs.import_open = false
                dialogs.import()
            }
        }
    }
}
