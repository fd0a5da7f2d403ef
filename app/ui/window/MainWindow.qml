import QtQuick
import Vantrel.Globals
import Vantrel.Chrome
import Vantrel.Titlebar
import Vantrel.Canvas
import Vantrel.DevelopSidebar
import Vantrel.Library
import Vantrel.Filmstrip
import Vantrel.Modal
import Vantrel.Dialogs
import Vantrel.Export
import Vantrel.Settings
import Vantrel.Import
import Vantrel.Widgets
import Vantrel.Window

// The main window's root: the element tree that hosts every screen, the frame (size limits,
// background and rounded shape, title, no-frame flag) and the root properties through which the
// editor and the window exchange the open photo's state and the canvas area. The arithmetic
// lives in WindowFrame (C++); this file only feeds it and places the regions.
MainWindowRoot {
    id: root

    title: frame.title(photo_name)
    flags: (use_menu_bar || use_system_frame) ? Qt.Window : (Qt.Window | Qt.FramelessWindowHint)

    minimumWidth: frame.minimum_width
    minimumHeight: frame.minimum_height
    width: 1360
    height: 860

    // Transparent while the window has rounded corners; WindowBackground paints the background then.
    // A window without an alpha channel (no compositor) stays opaque: nothing shows through it.
    color: KeymapState.window_radius > 0 && alpha_channel ? "transparent" : PlatformState.window_background

    // Derived flags about the open photo and folder.
    readonly property bool photo_editable: frame.photo_editable
    readonly property bool photo_ready: frame.photo_ready
    readonly property bool folder_open: frame.folder_open
    readonly property bool filmstrip_available: frame.filmstrip_available

    // The filmstrip slides in and out with the editor view's switch; the reveal follows the slide
    // only while the filmstrip is available, and jumps when availability changes.
    property real filmstrip_slide: editor_view.show_filmstrip ? 1 : 0
    Behavior on filmstrip_slide {
        NumberAnimation {
            duration: PlatformState.animation_ms
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }
    readonly property real filmstrip_reveal: frame.filmstrip_reveal
    readonly property real bottom_band_height: frame.bottom_band_height

    // The editor view's histogram box, which the renderer draws the histogram for.
    readonly property real histogram_width: editor_view.histogram_box_width
    readonly property real histogram_height: editor_view.histogram_box_height

    // The canvas area that the frame renderer reads on every frame.
    readonly property real develop_panel_width: frame.develop_panel_width
    readonly property bool develop_panel_shown: frame.develop_panel_shown
    readonly property real body_height: frame.body_height
    readonly property real content_width: frame.content_width
    readonly property real tool_panel_height: frame.tool_panel_height
    readonly property real viewport_width: frame.viewport_width
    readonly property real viewport_height: frame.viewport_height
    readonly property real viewport_right_inset: frame.viewport_right_inset
    readonly property real viewport_bottom_inset: frame.viewport_bottom_inset

    // The crop tool's straighten angle, linked both ways with CropState.straighten.
    property real straighten_angle: CropState.straighten
    onStraighten_angleChanged: {
        if (!same_number(CropState.straighten, straighten_angle)) CropState.straighten = straighten_angle
    }
    Connections {
        target: CropState
        function onStraighten_changed() {
            if (!root.same_number(root.straighten_angle, CropState.straighten)) root.straighten_angle = CropState.straighten
        }
    }
    // Two NaNs count as the same here, or the link would bounce a NaN back and forth for ever.
    function same_number(a, b) { return a === b || (isNaN(a) && isNaN(b)) }

    readonly property alias key_binding_scope: key_binding_scope
    readonly property alias menu_entries: menu_entries

    // What the keyboard shortcuts' conditions read. A modal window is open: exactly these eight
    // (the export window, the licences and the other prompts do not count).
    readonly property bool modal_open: DialogsState.file_info_open || SettingsState.settings_open
                                       || DialogsState.import_open || DialogsState.eject_prompt_visible
                                       || DialogsState.stop_export_prompt_open || DialogsState.file_changed !== 0
                                       || CopyPasteState.dialog_visible || PresetsState.save_dialog_open
    readonly property bool has_photo: editor_showing ? photo_ready : LibraryState.focus_index >= 0
    readonly property bool has_editable_photo: editor_showing ? photo_editable : LibraryState.focus_index >= 0
    readonly property bool mask_selected_or_picking: AutoAdjustState.picking || MasksState.selected_layer >= 0

    // The previous or next photo: in the editor the editor steps; in the library the focus moves
    // (the handler clamps the index to the photos shown).
    function step_photo(delta) {
        if (editor_showing) LibraryState.step_in_editor(delta)
        else LibraryState.focus_photo_at(ShortcutRules.step_target(LibraryState.focus_index, delta))
    }
    // A row up (-1) or down (+1) in the library grid.
    function move_rows(delta) {
        LibraryState.focus_photo_at(ShortcutRules.move_rows_target(LibraryState.grid_items.count, LibraryState.focus_index,
                                                                   locations_sidebar.library_view.column_count, delta))
    }

    // Escape with a modal window open: the top-most of these. The prompts answer their own
    // Escape while on top (the modal layer's key scopes); one lying under the import dialog
    // stays as it is.
    function close_dialog() {
        if (DialogsState.import_open) DialogsState.import_open = false
        else if (DialogsState.file_info_open) DialogsState.file_info_open = false
        else SettingsState.settings_open = false
    }

    // Show the original: a tap (shorter than the hold timer) switches between the photo with and
    // without its edit and leaves it so; a hold shows the other state only while the key is down.
    property bool compare_key_down: false
    property bool compare_held: false
    readonly property alias compare_hold_timer: compare_hold_timer

    function compare_press() {
        if (compare_key_down) return
        compare_key_down = true
        EditorState.set_show_original(!EditorState.show_original)
        compare_held = false
        compare_hold_timer.running = true
    }
    // Any real key release ends a hold, not only the show-the-original key's.
    function compare_release() {
        if (compare_key_down) {
            compare_key_down = false
            compare_hold_timer.running = false
        }
        if (compare_held) {
            compare_held = false
            EditorState.set_show_original(!EditorState.show_original)
        }
    }

    Timer {
        id: compare_hold_timer
        interval: 300
        repeat: true
        running: false
        onTriggered: {
            running = false
            root.compare_held = true
        }
    }

    // The hold timer follows its running flag: stopped when it is false; started (or restarted)
    // when it is true, unless it already counts down with its 300 ms.
    function update_hold_timer() {
        if (!compare_hold_timer.running) {
            compare_hold_timer.stop()
            return
        }
        if (compare_hold_timer.interval === 300) return
        compare_hold_timer.interval = 300
        compare_hold_timer.restart()
    }

    // The change observers, armed in this order once the window is built (arming runs nothing).
    ChangeObserver {
        objectName: "bottom_band_observer"
        value: root.bottom_band_height
        onMoved: EditorState.view_resized(root.content_width, root.body_height)
    }
    ChangeObserver {
        objectName: "straighten_observer"
        value: root.straighten_angle
        onMoved: CropState.set_straighten(root.straighten_angle)
    }
    ChangeObserver {
        objectName: "timer_interval_observer"
        value: compare_hold_timer.interval
        onMoved: root.update_hold_timer()
    }
    ChangeObserver {
        objectName: "timer_running_observer"
        value: compare_hold_timer.running
        onMoved: root.update_hold_timer()
    }
    ChangeObserver {
        objectName: "develop_panel_observer"
        value: root.develop_panel_width
        onMoved: EditorState.view_resized(root.content_width, root.body_height)
    }

    // The File, Edit, View and Photo menus, for a platform that shows a menu bar.
    MenuEntries {
        id: menu_entries
        window: root
        filmstrip_switch: editor_view
    }
    readonly property alias develop_frame: develop_frame
    readonly property alias library_frame: library_frame

    WindowFrame {
        id: frame
        window_width: root.width
        window_height: root.height
        use_menu_bar: root.use_menu_bar
        native_menu_bar: false
        menu_bar_minimum_height: menu_bar_place.item ? menu_bar_place.item.implicitHeight : 0
        use_system_frame: root.use_system_frame
        show_status_bar: root.show_status_bar
        window_maximized: root.window_maximized
        window_full_screen: root.window_full_screen
        window_radius: KeymapState.window_radius
        photo_state: root.photo_state
        activity_text: root.activity_text
        folder: LibraryState.folder
        editor_showing: root.editor_showing
        photo_rows: LibraryState.grid_items.count
        filmstrip_slide: root.filmstrip_slide
        hide_filmstrip: LayoutState.hide_filmstrip
        hide_develop_panel: LayoutState.hide_develop_panel
        export_running: DialogsState.export_running
        tool_options_cap: CropState.tool_open || HealState.tool_active
        tool_options_height: develop_sidebar.tool_options_height
    }

    // Place 0: the in-window menu bar row.
    Loader {
        id: menu_bar_place
        objectName: "menu_bar_place"
        width: root.width
        height: frame.menu_bar_row_height
        active: frame.menu_bar_place
        sourceComponent: AppMenuBar { tree: root.menu_entries.menus }
    }

    Item {
        id: window_body
        objectName: "window_body"
        y: frame.menu_bar_row_height
        width: root.width
        height: frame.window_body_height

        // Place 1: the rounded background behind all content.
        Loader {
            id: status_bar_slot
            objectName: "status_bar_slot"
            anchors.fill: parent
            active: frame.status_bar_slot_place
            sourceComponent: WindowBackground {}
        }

        KeyBindingScope {
            id: key_binding_scope
            objectName: "key_binding_scope"
            anchors.fill: parent
            focus: true
            modal_open: root.modal_open
            onKey_released: root.compare_release()
            // The brush cursor and the next stroke follow the erase key.
            onErase_key_heldChanged: EditorState.key_held = erase_key_held

            // The conditions that several shortcuts share.
            readonly property bool free: !root.modal_open
            readonly property bool in_library: free && root.folder_open && !root.editor_showing
            readonly property bool can_mark: free && root.has_editable_photo
            readonly property bool back_to_library: free && root.editor_showing && !CropState.tool_open
                                                    && !root.mask_selected_or_picking && !HealState.tool_active
                                                    && !MasksState.tool_open
            readonly property bool editing: free && root.photo_editable && root.editor_showing
            readonly property bool viewing: free && root.photo_state === 3 && root.editor_showing
            readonly property bool viewing_uncropped: viewing && !CropState.tool_open
            readonly property bool zooming: free && root.photo_state === 3
            readonly property bool editing_uncropped: editing && !CropState.tool_open
            readonly property bool deleting_spot: free && HealState.tool_active && HealState.spot_selected
            readonly property bool healing: free && HealState.tool_active
            readonly property bool cropping: free && CropState.tool_open
            readonly property bool brushing: free && (MasksState.brush_mode || HealState.tool_active)
                                             && !CropState.tool_open

            // The shortcuts, one per chord of the keymap. Shortcuts that share a chord stay apart
            // through conditions that exclude one another, not through their order.
            KeyBinding {
                keys: WindowState.keys_settings
                enabled: !(DialogsState.file_info_open || DialogsState.import_open || DialogsState.eject_prompt_visible
                           || DialogsState.stop_export_prompt_open || DialogsState.file_changed !== 0)
                onActivated: SettingsState.settings_open = !SettingsState.settings_open
            }
            KeyBinding {
                keys: WindowState.keys_close_dialog
                enabled: root.modal_open
                onActivated: root.close_dialog()
            }
            KeyBinding {
                keys: WindowState.keys_file_info
                // The photo of the page shown: the library's current one, or the editor's.
                enabled: !SettingsState.settings_open
                         && (DialogsState.file_info_open
                             || (root.editor_showing ? root.photo_state === 3 : LibraryState.focus_index >= 0))
                onActivated: {
                    if (DialogsState.file_info_open) DialogsState.file_info_open = false
                    else DialogsState.show_file_info()
                }
            }
            KeyBinding {
                keys: WindowState.keys_open_folder
                enabled: key_binding_scope.free
                onActivated: LibraryState.open_folder_clicked()
            }
            KeyBinding {
                keys: WindowState.keys_open_photo
                enabled: key_binding_scope.free
                onActivated: root.open_photo()
            }
            KeyBinding {
                keys: WindowState.keys_export
                enabled: key_binding_scope.free && root.has_editable_photo && DialogsState.exporting_file === ""
                onActivated: root.export_()
            }
            KeyBinding {
                keys: WindowState.keys_copy_settings
                enabled: key_binding_scope.free && root.has_photo
                onActivated: CopyPasteState.copy()
            }
            KeyBinding {
                keys: WindowState.keys_paste_settings
                enabled: key_binding_scope.free && root.has_photo
                onActivated: CopyPasteState.paste()
            }
            KeyBinding {
                keys: WindowState.keys_previous_photo
                enabled: key_binding_scope.free && root.folder_open
                onActivated: root.step_photo(-1)
            }
            KeyBinding {
                keys: WindowState.keys_next_photo
                enabled: key_binding_scope.free && root.folder_open
                onActivated: root.step_photo(1)
            }
            KeyBinding {
                keys: WindowState.keys_row_up
                enabled: key_binding_scope.in_library
                onActivated: root.move_rows(-1)
            }
            KeyBinding {
                keys: WindowState.keys_row_down
                enabled: key_binding_scope.in_library
                onActivated: root.move_rows(1)
            }
            KeyBinding {
                keys: WindowState.keys_open_in_editor
                enabled: key_binding_scope.in_library
                onActivated: LibraryState.open_in_editor(LibraryState.focus_index)
            }
            KeyBinding {
                keys: WindowState.keys_open_in_editor_2
                enabled: key_binding_scope.in_library
                onActivated: LibraryState.open_in_editor(LibraryState.focus_index)
            }
            KeyBinding {
                keys: WindowState.keys_select_all
                enabled: key_binding_scope.free && !root.editor_showing
                onActivated: LibraryState.select_all()
            }
            KeyBinding {
                keys: WindowState.keys_rating_0
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(0)
            }
            KeyBinding {
                keys: WindowState.keys_rating_1
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(1)
            }
            KeyBinding {
                keys: WindowState.keys_rating_2
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(2)
            }
            KeyBinding {
                keys: WindowState.keys_rating_3
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(3)
            }
            KeyBinding {
                keys: WindowState.keys_rating_4
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(4)
            }
            KeyBinding {
                keys: WindowState.keys_rating_5
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_rating(5)
            }
            KeyBinding {
                keys: WindowState.keys_pick
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_flag(1)
            }
            KeyBinding {
                keys: WindowState.keys_reject
                enabled: key_binding_scope.can_mark && !CropState.tool_open
                onActivated: LibraryState.set_flag(2)
            }
            KeyBinding {
                keys: WindowState.keys_remove_flag
                enabled: key_binding_scope.can_mark
                onActivated: LibraryState.set_flag(0)
            }
            KeyBinding {
                keys: WindowState.keys_back_to_library
                enabled: key_binding_scope.back_to_library
                onActivated: root.show_editor(false)
            }
            KeyBinding {
                keys: WindowState.keys_back_to_library_2
                enabled: key_binding_scope.back_to_library
                onActivated: root.show_editor(false)
            }
            KeyBinding {
                keys: WindowState.keys_undo
                enabled: key_binding_scope.editing
                onActivated: HistoryState.undo()
            }
            KeyBinding {
                keys: WindowState.keys_redo
                enabled: key_binding_scope.editing
                onActivated: HistoryState.redo()
            }
            KeyBinding {
                keys: WindowState.keys_redo_2
                enabled: key_binding_scope.editing
                onActivated: HistoryState.redo()
            }
            KeyBinding {
                keys: WindowState.keys_edit_history
                enabled: key_binding_scope.editing
                onActivated: {
                    HistoryState.panel_open = !HistoryState.panel_open
                    if (HistoryState.panel_open) HistoryState.refresh()
                }
            }
            KeyBinding {
                keys: WindowState.keys_show_clipping
                enabled: key_binding_scope.viewing
                onActivated: EditorState.set_show_clipping(!EditorState.show_clipping)
            }
            KeyBinding {
                objectName: "show_original_binding"
                keys: WindowState.keys_show_original
                enabled: key_binding_scope.viewing_uncropped
                // The keyboard's repeats of the held key are not new presses.
                auto_repeat: false
                onActivated: root.compare_press()
            }
            KeyBinding {
                keys: WindowState.keys_crop
                enabled: key_binding_scope.editing
                onActivated: CropState.open_tool()
            }
            KeyBinding {
                keys: WindowState.keys_zoom_in
                enabled: key_binding_scope.zooming
                onActivated: EditorState.zoom_step(true)
            }
            KeyBinding {
                keys: WindowState.keys_zoom_in_2
                enabled: key_binding_scope.zooming
                onActivated: EditorState.zoom_step(true)
            }
            KeyBinding {
                keys: WindowState.keys_zoom_out
                enabled: key_binding_scope.zooming
                onActivated: EditorState.zoom_step(false)
            }
            KeyBinding {
                keys: WindowState.keys_fit
                enabled: key_binding_scope.zooming
                onActivated: EditorState.zoom_fit()
            }
            KeyBinding {
                keys: WindowState.keys_pick_white_balance
                enabled: key_binding_scope.editing_uncropped
                onActivated: {
                    // A second press while the white balance is being picked stops picking.
                    const turn = !(AutoAdjustState.picking && AutoAdjustState.pick_target === 2)
                    AutoAdjustState.pick_target = 2
                    AutoAdjustState.picking = turn
                }
            }
            KeyBinding {
                keys: WindowState.keys_fit_toggle
                enabled: key_binding_scope.viewing_uncropped
                onActivated: EditorState.zoom_fit_toggle()
            }
            KeyBinding {
                keys: WindowState.keys_actual_size
                enabled: key_binding_scope.zooming
                onActivated: EditorState.zoom_actual_size()
            }
            KeyBinding {
                keys: WindowState.keys_spot_removal
                enabled: key_binding_scope.viewing_uncropped
                onActivated: HealState.open_tool()
            }
            KeyBinding {
                keys: WindowState.keys_delete_spot
                enabled: key_binding_scope.deleting_spot
                onActivated: HealState.delete_selected_spot()
            }
            KeyBinding {
                keys: WindowState.keys_delete_spot_2
                enabled: key_binding_scope.deleting_spot
                onActivated: HealState.delete_selected_spot()
            }
            KeyBinding {
                keys: WindowState.keys_spot_done
                enabled: key_binding_scope.healing
                onActivated: HealState.done()
            }
            KeyBinding {
                keys: WindowState.keys_spot_done_2
                enabled: key_binding_scope.healing
                onActivated: HealState.done()
            }
            KeyBinding {
                keys: WindowState.keys_crop_apply
                enabled: key_binding_scope.cropping
                onActivated: CropState.apply()
            }
            KeyBinding {
                keys: WindowState.keys_crop_cancel
                enabled: key_binding_scope.cropping
                onActivated: CropState.cancel()
            }
            KeyBinding {
                keys: WindowState.keys_crop_orientation
                enabled: key_binding_scope.cropping
                onActivated: CropState.swap_orientation()
            }
            KeyBinding {
                keys: WindowState.keys_crop_lock_aspect
                enabled: key_binding_scope.cropping
                onActivated: {
                    CropState.aspect_locked = !CropState.aspect_locked
                    CropState.set_aspect_locked(CropState.aspect_locked)
                }
            }
            KeyBinding {
                keys: WindowState.keys_turn_left
                enabled: key_binding_scope.cropping
                onActivated: CropState.rotate_quarter(-1)
            }
            KeyBinding {
                keys: WindowState.keys_turn_right
                enabled: key_binding_scope.cropping
                onActivated: CropState.rotate_quarter(1)
            }
            // With spot removal open the brush keys size and soften the spot instead.
            KeyBinding {
                keys: WindowState.keys_brush_smaller
                enabled: key_binding_scope.brushing
                onActivated: {
                    if (HealState.tool_active) HealState.scale_spot(0.8695652)
                    else MasksState.brush_size = ShortcutRules.scaled_brush_size(MasksState.brush_size, 0.8695652)
                }
            }
            KeyBinding {
                keys: WindowState.keys_brush_larger
                enabled: key_binding_scope.brushing
                onActivated: {
                    if (HealState.tool_active) HealState.scale_spot(1.15)
                    else MasksState.brush_size = ShortcutRules.scaled_brush_size(MasksState.brush_size, 1.15)
                }
            }
            KeyBinding {
                keys: WindowState.keys_brush_softer
                enabled: key_binding_scope.brushing
                onActivated: {
                    if (HealState.tool_active) HealState.adjust_spot_softness(10)
                    else MasksState.brush_hardness = ShortcutRules.stepped_brush_hardness(MasksState.brush_hardness, -10)
                }
            }
            KeyBinding {
                keys: WindowState.keys_brush_harder
                enabled: key_binding_scope.brushing
                onActivated: {
                    if (HealState.tool_active) HealState.adjust_spot_softness(-10)
                    else MasksState.brush_hardness = ShortcutRules.stepped_brush_hardness(MasksState.brush_hardness, 10)
                }
            }
            KeyBinding {
                keys: WindowState.keys_masks
                enabled: key_binding_scope.editing_uncropped
                onActivated: MasksState.open_tool()
            }
            KeyBinding {
                keys: WindowState.keys_masks_done
                enabled: key_binding_scope.free && MasksState.tool_open && !CropState.tool_open
                         && !root.mask_selected_or_picking
                onActivated: MasksState.close_tool()
            }
            KeyBinding {
                keys: WindowState.keys_mask_red
                enabled: key_binding_scope.free && MasksState.selected_layer >= 0
                onActivated: MasksState.toggle_mask_mode()
            }
            KeyBinding {
                keys: WindowState.keys_mask_deselect
                enabled: key_binding_scope.free && !CropState.tool_open && !HealState.tool_active
                         && root.mask_selected_or_picking
                onActivated: {
                    if (AutoAdjustState.picking) {
                        AutoAdjustState.picking = false
                        EditorState.picking_colour = false
                    } else {
                        MasksState.select_layer(-1, 0)
                    }
                }
            }

            TitleBarContent {
                id: title_bar
                objectName: "title_bar"
                x: frame.safe_left
                y: frame.title_bar_y
                width: frame.content_width
                height: 48
                narrow: root.narrow_window
                photo_editable: root.photo_editable
                photo_stem: root.photo_stem
                photo_details: root.photo_details
                engine_notice: root.engine_notice
                library_showing: !root.editor_showing
                use_menu_bar: root.use_menu_bar
                use_system_frame: root.use_system_frame
                photo_ready: root.photo_ready
                window_active: root.window_active
                window_maximized: root.window_maximized
                onExport_: root.export_()
                onShow_editor: on => root.show_editor(on)
                onClose_window: root.close_window()
                onStart_window_drag: root.start_window_drag()
                onMinimize_window: root.minimize_window()
                onToggle_full_screen: root.toggle_full_screen()
                onToggle_maximized: root.toggle_maximized()
            }

            Item {
                id: content_area
                objectName: "content_area"
                x: frame.safe_left
                y: frame.content_y
                width: frame.content_width
                height: frame.body_height

                // The editor's parts stay drawn under the library (their state kept), but take no
                // input there: a click the library leaves must not reach what it covers.
                EditorView {
                    id: editor_view
                    objectName: "editor_view"
                    enabled: root.editor_showing
                    width: frame.content_width
                    height: frame.body_height
                    bottom_band_height: root.bottom_band_height
                    photo_editable: root.photo_editable
                    open_error: root.open_error
                    photo_name: root.photo_name
                    has_preview: frame.has_preview
                    folder_open: root.folder_open
                    use_system_frame: root.use_system_frame
                    photo_ready: root.photo_ready
                    develop_panel_width: frame.develop_panel_width
                    photo_state: root.photo_state
                    status_line: root.status_text
                    status_line_live: root.editor_showing
                    reports_size: false  // the window's observers report the canvas area
                    onOpen_photo: root.open_photo()
                }

                // Place 2: the filmstrip in the band below the canvas.
                Loader {
                    id: filmstrip_place
                    objectName: "filmstrip_place"
                    enabled: root.editor_showing
                    y: frame.body_height - frame.bottom_band_height
                    width: frame.content_width
                    height: frame.bottom_band_height - frame.safe_bottom
                    active: frame.filmstrip_place
                    sourceComponent: Filmstrip {
                        reveal: root.filmstrip_reveal
                        onStep: (delta) => root.step_photo(delta)
                    }
                }

                // The develop side panel: hidden (drawing and input both off, its state kept)
                // while no preview is shown; under the library it takes no input.
                Item {
                    id: develop_frame
                    objectName: "develop_frame"
                    visible: frame.develop_panel_shown
                    enabled: root.editor_showing

                    // The margin right of the panel is the panel's, not the photo's: its clicks,
                    // double clicks and wheel turns would pan and zoom the photo.
                    MouseArea {
                        objectName: "develop_band"
                        x: frame.develop_panel_x + 300
                        width: Math.max(0, frame.content_width - x)
                        height: Math.max(0, frame.body_height - frame.bottom_band_height)
                        acceptedButtons: Qt.AllButtons
                        onDoubleClicked: mouse => mouse.accepted = true
                        onWheel: wheel => wheel.accepted = true
                    }

                    BoxShadow {
                        x: frame.develop_panel_x
                        y: frame.develop_panel_y
                        width: 300
                        height: frame.tool_panel_height
                        radius: PlatformState.corner_radius
                        blur: 24
                        offset_y: 6
                    }

                    Rectangle {
                        id: develop_box
                        objectName: "develop_box"
                        x: frame.develop_panel_x
                        y: frame.develop_panel_y
                        width: 300
                        height: frame.tool_panel_height
                        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
                        radius: 12
                        border.width: 1
                        border.color: "#3a3a33"

                        // Takes every click over the panel, so that none reaches the canvas.
                        MouseArea {
                            objectName: "develop_click_eater"
                            anchors.fill: parent
                            acceptedButtons: Qt.AllButtons
                        }

                        DevelopColumn {
                            id: develop_sidebar
                            objectName: "develop_sidebar"
                            width: 300
                            height: frame.tool_panel_height
                            tool_panel_height: root.tool_panel_height
                            photo_editable: root.photo_editable
                            panel_width: 300
                            tools_enabled: root.photo_editable
                        }

                        // Place 3: the notice over the develop panel.
                        Loader {
                            id: activity_place
                            objectName: "activity_place"
                            active: frame.activity_place
                            sourceComponent: PanelNoticeCard {
                                text: root.activity_text
                                spinner: root.activity_busy
                                panel_height: frame.tool_panel_height
                            }
                        }
                    }
                }

                // The library: shown and taking input only while the editor is not shown.
                Item {
                    id: library_frame
                    objectName: "library_frame"
                    visible: !root.editor_showing
                    width: frame.content_width
                    height: frame.body_height

                    // No scroll reaches what lies beneath the library.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        onWheel: wheel => wheel.accepted = true
                    }

                    LocationsSidebar {
                        id: locations_sidebar
                        objectName: "locations_sidebar"
                        width: frame.content_width
                        height: frame.body_height
                        bottom_inset: frame.safe_bottom
                        // The export card stands over the foot of the list: its last rows (a
                        // card's with its eject button) stay above the card while it shows.
                        list_bottom_inset: Math.max(frame.safe_bottom, export_status_place.item
                            ? CardLayout.export_card_room(frame.content_y + frame.body_height, export_status_place.item.y)
                            : 0)
                        use_system_frame: root.use_system_frame
                        wide_layout: root.wide_layout
                        right_band: frame.edge_areas_place ? ModalRules.resize_band() : 0
                        onRelease_focus: root.focus_scope_itself(key_binding_scope)
                    }

                    // Outcomes and the status line over the photos, centred on the grid.
                    LibraryToasts {
                        objectName: "library_toasts"
                        x: locations_sidebar.panel_width
                        y: locations_sidebar.library_view.grid_top
                        free_width: Math.max(0, frame.content_width - locations_sidebar.panel_width)
                        stretch: locations_sidebar.library_view.toolbar_stretch
                        status_line: root.status_text
                        status_line_live: !root.editor_showing
                    }
                }
            }

            // Place 4: the status bar at the foot of the window column.
            Loader {
                id: foot_bar_place
                objectName: "foot_bar_place"
                x: frame.safe_left
                y: frame.foot_bar_y
                width: frame.content_width
                height: 26
                active: frame.foot_bar_place
                sourceComponent: StatusBar {
                    status_message: root.status_text
                    photo_state: root.photo_state
                    frame_rate_text: root.frame_rate_text
                    frame_rate_active: root.frame_rate_active
                    show_build_badge: root.development_build
                }
            }
        }

        // Place 5: the export card, below the modal layer.
        Loader {
            id: export_status_place
            objectName: "export_status_place"
            active: frame.export_status_place
            sourceComponent: ExportStatus {
                column_height: window_body.height
                use_system_frame: root.use_system_frame
                show_status_bar: root.show_status_bar
            }
        }

        ModalLayer {
            id: modal_layer
            objectName: "modal_layer"
            x: (root.width - width) / 2
            width: root.width
            height: window_body.height
            export_dialog: Component {
                ExportDialog {
                    available_width: modal_layer.width
                    available_height: modal_layer.height
                }
            }
            import_dialog: Component {
                ImportDialog {
                    available_width: modal_layer.width
                    available_height: modal_layer.height
                }
            }
            settings_window: Component {
                SettingsWindow {
                    layer_width: modal_layer.width
                    layer_height: modal_layer.height
                    cloud_page: Component { CloudBackupPanel {} }
                    optional_data_page: Component { ColourProfilesPanel {} }
                    edits_page: Component { EditsPage {} }
                }
            }
            onKeyboard_released: key_binding_scope.forceActiveFocus()
            file_info_window: Component {
                FileInfoWindow {
                    layer_width: modal_layer.width
                    layer_height: modal_layer.height
                }
            }
            licences_window: Component {
                LicensesWindow {
                    layer_width: modal_layer.width
                    layer_height: modal_layer.height
                }
            }
        }

        TooltipLayer {
            id: tooltip_layer
            objectName: "tooltip_layer"
            x: (root.width - width) / 2
            width: root.width
            height: window_body.height
        }

        // Place 6: the edge areas, above everything else.
        Loader {
            id: edge_areas_place
            objectName: "edge_areas_place"
            anchors.fill: parent
            active: frame.edge_areas_place
            sourceComponent: WindowResizeFrame {
                onResize_requested: (edge) => root.start_resize(edge)
            }
        }
    }
}
