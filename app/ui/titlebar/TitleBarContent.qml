import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// The window's own title bar: window buttons, logo, view switch, the open photo's description,
// history, update, Export and settings. It only binds; its row comes from TitleBarRules.
Item {
    id: root

    property bool narrow: false
    property bool photo_editable: false
    property string photo_stem: ""
    property var photo_details: null
    property string engine_notice: ""
    property bool library_showing: false
    property bool use_menu_bar: false
    property bool use_system_frame: false
    property bool photo_ready: false
    property bool window_active: false
    property bool window_maximized: false
    // Window lights at the left instead of caption buttons at the right; nothing sets it here.
    property bool traffic_lights: false

    signal export_()
    signal show_editor(bool on)
    signal close_window()
    signal start_window_drag()
    signal minimize_window()
    signal toggle_full_screen()
    signal toggle_maximized()

    readonly property bool hide_window_buttons: use_system_frame
    readonly property bool show_photo_bar: photo_stem !== "" && !library_showing
    readonly property bool show_update: SettingsState.update_ready_text !== ""
    readonly property var tags: Array.isArray(photo_details) ? photo_details
                              : photo_details && photo_details.length !== undefined ? Array.from(photo_details) : []
    readonly property var export_state: TitleBarRules.export_look(
        DialogsState.exporting_file, WindowState.export_shortcut.label, WindowState.export_shortcut.keys, library_showing,
        LibraryState.focus_index, photo_editable)
    readonly property var row_inputs: ({
        traffic_lights: traffic_lights,
        hide_window_buttons: hide_window_buttons,
        compact: narrow,
        photo_bar: show_photo_bar,
        history: !library_showing,
        update: show_update,
        photo_bar_min: photo_bar_loader.item ? photo_bar_loader.item.hints.min : 0,
        photo_bar_preferred: photo_bar_loader.item ? photo_bar_loader.item.hints.preferred : 0,
        update_preferred: update_loader.item ? update_loader.item.preferred_width : 30,
        export_min: export_button.min_width,
        export_preferred: export_button.implicitWidth
    })
    readonly property var row: TitleBarRules.bar_row(row_inputs, width)
    // The limits the main window's title row reads: the row's widths across, 48 down.
    readonly property var limits: TitleBarRules.bar_limits(row_inputs)
    readonly property real minimum_width: limits.min_width
    readonly property real maximum_width: limits.max_width
    readonly property real minimum_height: limits.min_height
    readonly property real maximum_height: limits.max_height

    implicitWidth: limits.preferred_width
    implicitHeight: limits.preferred_height

    // The background: top corners follow the window's radius, bottom corners stay square.
    Rectangle {
        width: root.width
        height: root.height
        radius: KeymapState.window_radius
        color: "#141412"
    }
    Rectangle {
        y: KeymapState.window_radius
        width: root.width
        height: root.height - KeymapState.window_radius
        color: "#141412"
    }

    MouseArea {
        id: drag_area
        objectName: "drag_area"
        anchors.fill: parent
        enabled: !root.hide_window_buttons
        acceptedButtons: Qt.LeftButton
        onPressed: root.start_window_drag()
        onDoubleClicked: root.toggle_maximized()
    }

    Loader {
        active: root.traffic_lights && !root.hide_window_buttons
        x: root.row[0].position
        sourceComponent: WindowButtons {
            objectName: "window_buttons"
            active: root.window_active
            onClose_clicked: root.close_window()
            onMinimize_clicked: root.minimize_window()
            onZoom_clicked: root.toggle_full_screen()
        }
    }

    Item {
        id: logo
        objectName: "logo"
        x: root.row[1].position
        y: 11.05
        width: 84
        height: 20.16
        Image {
            anchors.fill: parent
            source: "qrc:/vantrel/icons/logo.svg"
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                SettingsState.settings_page = 8
                SettingsState.settings_open = true
            }
        }
        // A run with the profiling tools says so under the logo (and on the About page).
        Loader {
            objectName: "profiling_label_place"
            active: SettingsState.profiling_build
            y: 22.16
            sourceComponent: Text {
                objectName: "profiling_label"
                text: "PROFILING BUILD"
                color: PlatformState.red
                font.family: "Inter"
                font.pixelSize: 8
                font.weight: 700
                font.letterSpacing: 0.8
            }
        }
    }

    ToolbarDivider {
        x: root.row[2].position
        y: 14
        width: 1
        height: 20
    }

    ViewSwitch {
        objectName: "view_switch"
        x: root.row[3].position
        y: 7
        compact: root.narrow
        library_active: root.library_showing
        develop_enabled: LibraryState.focus_index >= 0
        onLibrary_chosen: root.show_editor(false)
        onDevelop_chosen: LibraryState.open_in_editor(LibraryState.focus_index)
    }

    Loader {
        id: photo_bar_loader
        active: root.show_photo_bar
        x: root.row[4].position
        width: root.row[4].size
        sourceComponent: RatingFlagBar {
            objectName: "photo_bar"
            width: root.row[4].size
            title: root.photo_stem
            tags: root.tags
            warning: root.engine_notice
            hide_tags: root.narrow
            show_photo_controls: root.photo_ready
            marks_enabled: root.photo_editable
            file_info_label: WindowState.file_info_shortcut.label
            file_info_keys: WindowState.file_info_shortcut.keys
            pick_label: WindowState.pick_shortcut.label
            pick_keys: WindowState.pick_shortcut.keys
            reject_label: WindowState.reject_shortcut.label
            reject_keys: WindowState.reject_shortcut.keys
        }
    }

    Loader {
        active: !root.library_showing
        x: root.row[6].position
        sourceComponent: HistoryButtonGroup {
            objectName: "history_group"
            width: 94
            actions_enabled: root.photo_editable
            undo_label: WindowState.undo_shortcut.label
            undo_keys: WindowState.undo_shortcut.keys
            redo_label: WindowState.redo_shortcut.label
            redo_keys: WindowState.redo_shortcut.keys
            history_label: WindowState.history_shortcut.label
            history_keys: WindowState.history_shortcut.keys
        }
    }

    Loader {
        id: update_loader
        active: root.show_update
        x: root.row[7].position
        sourceComponent: UpdateReadyBannerButton {
            objectName: "update_button"
            width: root.row[7].size
            compact: root.narrow
            onClicked: {
                SettingsState.settings_page = 8
                SettingsState.settings_open = true
            }
        }
    }

    MouseArea {
        x: export_button.x
        y: export_button.y
        width: export_button.width
        height: export_button.height
    }

    PrimaryButton {
        id: export_button
        objectName: "export_button"
        x: root.row[8].position
        width: root.row[8].size
        y: (48 - height) / 2
        compact: true
        icon: "qrc:/vantrel/icons/save.svg"
        busy: root.export_state.busy
        text: root.export_state.text
        tooltip: root.export_state.tooltip
        shortcut: root.export_state.shortcut
        enabled: root.export_state.enabled
        onClicked: root.export_()
    }

    Rectangle {
        objectName: "settings_button"
        readonly property bool lit: settings_touch.containsMouse || SettingsState.settings_open
        x: root.row[9].position
        y: 9
        width: root.row[9].size
        height: 30
        radius: 6
        color: settings_touch.pressed ? "#2a2a25" : lit ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Icon {
            x: (parent.width - 16) / 2
            y: 7
            width: 16
            height: 16
            source: "qrc:/vantrel/icons/settings.svg"
            color: parent.lit ? "#eeece6" : "#b6b3a8"
        }
        MouseArea {
            id: settings_touch
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: SettingsState.settings_open = true
        }
        TooltipArea {
            anchors.fill: parent
            tooltip: WindowState.settings_shortcut.label
            shortcut: WindowState.settings_shortcut.keys
            has_hover: settings_touch.containsMouse
            pressed: settings_touch.pressed
            anchor_width: parent.width
            anchor_height: 30
        }
    }

    Loader {
        active: !root.traffic_lights && !root.hide_window_buttons
        x: root.row[10].position
        sourceComponent: MainWindowIconButtons {
            objectName: "caption_buttons"
            maximized: root.window_maximized
            onMinimize_clicked: root.minimize_window()
            onMaximize_clicked: root.toggle_maximized()
            onClose_clicked: root.close_window()
        }
    }

    Divider {
        y: 47
        width: root.width
        height: 1
    }
}
