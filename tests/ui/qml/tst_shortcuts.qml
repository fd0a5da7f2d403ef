import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The window's keyboard shortcuts on the real MainWindow with the built-in keymap published as at
// start-up; the test plays the editor (Calls records every callback the shortcuts invoke).
TestCase {
    id: test
    name: "Shortcuts"

    Component { id: window_component; MainWindow {} }

    property var w: null

    function make_window() {
        const window = createTemporaryObject(window_component, null)
        verify(window !== null)
        Calls.start(window)
        window.show()
        window.requestActivate()
        tryVerify(() => window.active)
        tryVerify(() => window.key_binding_scope.activeFocus)
        Calls.count_keys_reaching(findChild(window.contentItem, "window_body"))
        TestProbe.clear_log()
        return window
    }

    // The globals outlive each window: every test starts from their start values.
    function init() {
        wait(0)  // the last test's window is gone before the globals change under it
        DialogsState.file_info_open = false
        DialogsState.import_open = false
        DialogsState.eject_prompt_visible = false
        DialogsState.stop_export_prompt_open = false
        DialogsState.file_changed = 0
        DialogsState.card_edit_prompt_visible = false
        DialogsState.quit_prompt_visible = false
        DialogsState.notice_visible = false
        DialogsState.crash_reports_question = false
        FilmState.download_prompt_open = false
        DialogsState.exporting_file = ""
        SettingsState.settings_open = false
        CopyPasteState.dialog_visible = false
        CopyPasteState.has_copied = false
        CopyPasteState.source_name = ""
        PresetsState.save_dialog_open = false
        LibraryState.folder = ""
        LibraryState.focus_index = -1
        LibraryState.grid_items.set_rows([])
        CropState.tool_open = false
        CropState.aspect_locked = true
        CropState.straighten = 0
        HealState.tool_active = false
        HealState.spot_selected = false
        MasksState.tool_open = false
        MasksState.selected_layer = -1
        MasksState.selected_is_brush = false
        MasksState.brush_size = 40
        MasksState.brush_hardness = 50
        AutoAdjustState.picking = false
        AutoAdjustState.pick_target = 0
        EditorState.show_original = false
        EditorState.show_clipping = false
        EditorState.picking_colour = false
        HistoryState.panel_open = false
        HistoryState.available = false
        HistoryState.can_undo = false
        HistoryState.can_redo = false
        HistoryState.undo_label = ""
        HistoryState.redo_label = ""
        w = make_window()
    }

    function cleanup() {
        Calls.count_keys_reaching(null)
        // No two enabled shortcuts ever shared the chord of a press.
        verify(!TestProbe.logged("vantrel::ui::window", "share the chord"), TestProbe.log_lines().join("\n"))
        w = null
    }

    // The situations the table sets up.
    function in_editor(window) {
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
        LibraryState.focus_index = 4
        window.editor_showing = true
        window.photo_state = 3
    }
    function in_library(window) {
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
        LibraryState.focus_index = 4
    }
    function brushing(window) {
        in_editor(window)
        MasksState.tool_open = true
        MasksState.selected_layer = 0
        MasksState.selected_is_brush = true
    }

    function columns(count) {
        findChild(w.contentItem, "library_view").column_count = count
    }

    function press(key, modifiers) {
        keyClick(key, modifiers === undefined ? Qt.NoModifier : modifiers)
    }

    // Escape is bound six times; each situation leaves exactly one of them enabled. Over them the
    // top-most dialog or prompt takes Escape, with its cancelling answer where it has one.
    function test_escape_data() {
        return [
            { tag: "file changed, over every other prompt", setup: () => {
                DialogsState.file_changed = 1; DialogsState.stop_export_prompt_open = true; DialogsState.import_open = true },
              calls: ["DialogsState.file_changed_choice(0)"] },
            { tag: "eject, over stopping the export and import", setup: () => {
                DialogsState.stop_export_prompt_open = true; DialogsState.eject_prompt_visible = true; DialogsState.import_open = true },
              calls: ["DialogsState.eject_confirmed(0)"] },
            { tag: "import, over stopping the export", setup: () => {
                DialogsState.stop_export_prompt_open = true; DialogsState.import_open = true },
              calls: [], check: () => { verify(!DialogsState.import_open); verify(DialogsState.stop_export_prompt_open) } },
            { tag: "stopping the export", setup: () => { in_editor(w); DialogsState.stop_export_prompt_open = true },
              calls: ["DialogsState.continue_export()"] },
            { tag: "editing on a card, over the editor", setup: () => { in_editor(w); DialogsState.card_edit_prompt_visible = true },
              calls: ["DialogsState.card_edit_confirmed(0)"] },
            { tag: "quit question, over the editor", setup: () => { in_editor(w); DialogsState.quit_prompt_visible = true },
              calls: ["DialogsState.quit_answered(0)"] },
            // The notice closes as its OK closes it, and nothing behind it hears Escape.
            { tag: "notice, over the editor", setup: () => { in_editor(w); DialogsState.notice_visible = true },
              calls: [], check: () => verify(!DialogsState.notice_visible) },
            // Answered with the pointer only: Escape does nothing, behind them neither.
            { tag: "crash-report question, over the editor", setup: () => { in_editor(w); DialogsState.crash_reports_question = true },
              calls: [], check: () => verify(DialogsState.crash_reports_question) },
            { tag: "colour-profile offer, over the editor", setup: () => { in_editor(w); FilmState.download_prompt_open = true },
              calls: [], check: () => verify(FilmState.download_prompt_open) },
            { tag: "import, before File Info", setup: () => { DialogsState.import_open = true; DialogsState.file_info_open = true },
              calls: [], check: () => { verify(!DialogsState.import_open); verify(DialogsState.file_info_open) } },
            { tag: "File Info over the settings", setup: () => { DialogsState.file_info_open = true; SettingsState.settings_open = true },
              calls: [], check: () => { verify(!DialogsState.file_info_open); verify(SettingsState.settings_open) } },
            { tag: "settings", setup: () => { SettingsState.settings_open = true; in_editor(w); CropState.tool_open = true },
              calls: [], check: () => verify(!SettingsState.settings_open) },
            // The copy-settings and save-preset dialogs handle their own Escape; the shortcut
            // falls through to closing the settings window.
            // The dialog holds the focus and closes itself on Escape.
            { tag: "copy-settings dialog", setup: () => { CopyPasteState.dialog_visible = true },
              calls: [], check: () => verify(!CopyPasteState.dialog_visible) },
            { tag: "crop", setup: () => { in_editor(w); CropState.tool_open = true; MasksState.tool_open = true; MasksState.selected_layer = 1 },
              calls: ["CropState.cancel()"] },
            { tag: "spot removal", setup: () => { in_editor(w); HealState.tool_active = true },
              calls: ["HealState.done()"] },
            { tag: "mask selected", setup: () => { in_editor(w); MasksState.tool_open = true; MasksState.selected_layer = 2 },
              calls: ["MasksState.select_layer(-1, 0)"] },
            { tag: "picking a colour", setup: () => { in_editor(w); AutoAdjustState.picking = true; EditorState.picking_colour = true },
              calls: [], check: () => { verify(!AutoAdjustState.picking); verify(!EditorState.picking_colour) } },
            { tag: "masks tool, nothing selected", setup: () => { in_editor(w); MasksState.tool_open = true },
              calls: ["MasksState.close_tool()"] },
            { tag: "editor", setup: () => in_editor(w), calls: ["MainWindow.show_editor(false)"] },
            { tag: "library", setup: () => in_library(w), calls: [], passed_on: true },
        ]
    }

    function test_escape(row) {
        row.setup()
        Calls.clear()
        press(Qt.Key_Escape)
        compare(Calls.calls(), row.calls)
        if (row.check) row.check()
        compare(Calls.keys_reached(), row.passed_on ? 1 : 0)
    }

    // Every shortcut under its condition, and a few under a condition that disables it.
    function test_shortcut_data() {
        const ctrl = Qt.ControlModifier, shift = Qt.ShiftModifier, alt = Qt.AltModifier
        return [
            { tag: "0 settings", setup: () => {}, key: Qt.Key_Comma, mods: ctrl, calls: [], check: () => verify(SettingsState.settings_open) },
            { tag: "0 settings, not over File Info", setup: () => { DialogsState.file_info_open = true }, key: Qt.Key_Comma, mods: ctrl,
              calls: [], check: () => verify(!SettingsState.settings_open) },
            { tag: "2 file info", setup: () => in_editor(w), key: Qt.Key_I, mods: ctrl, calls: ["DialogsState.show_file_info()"] },
            { tag: "2 file info in the library while the photo is ready", setup: () => { in_library(w); w.photo_state = 3 },
              key: Qt.Key_I, mods: ctrl, calls: ["DialogsState.show_file_info()"] },
            { tag: "2 file info closes", setup: () => { DialogsState.file_info_open = true }, key: Qt.Key_I, mods: ctrl,
              calls: [], check: () => verify(!DialogsState.file_info_open) },
            { tag: "2 file info, not with the settings open", setup: () => { in_editor(w); SettingsState.settings_open = true },
              key: Qt.Key_I, mods: ctrl, calls: [] },
            { tag: "3 open a folder", setup: () => {}, key: Qt.Key_O, mods: ctrl, calls: ["LibraryState.open_folder_clicked()"] },
            { tag: "4 open a photo", setup: () => {}, key: Qt.Key_O, mods: ctrl | shift, calls: ["MainWindow.open_photo()"] },
            { tag: "5 export", setup: () => in_library(w), key: Qt.Key_E, mods: ctrl, calls: ["MainWindow.export_()"] },
            { tag: "5 export, not while exporting", setup: () => { in_editor(w); DialogsState.exporting_file = "a.jpg" },
              key: Qt.Key_E, mods: ctrl, calls: [], passed_on: true },
            { tag: "6 copy settings", setup: () => in_editor(w), key: Qt.Key_C, mods: ctrl | shift, calls: ["CopyPasteState.copy()"] },
            { tag: "7 paste settings", setup: () => in_library(w), key: Qt.Key_V, mods: ctrl | shift, calls: ["CopyPasteState.paste()"] },
            { tag: "7 paste settings, no photo focused", setup: () => { in_library(w); LibraryState.focus_index = -1 },
              key: Qt.Key_V, mods: ctrl | shift, calls: [], passed_on: true },
            { tag: "8 previous photo in the library", setup: () => in_library(w), key: Qt.Key_Left, calls: ["LibraryState.focus_photo_at(3)"] },
            { tag: "8 previous photo from the first asks for -1", setup: () => { in_library(w); LibraryState.focus_index = 0 },
              key: Qt.Key_Left, calls: ["LibraryState.focus_photo_at(-1)"] },
            { tag: "9 next photo in the editor", setup: () => in_editor(w), key: Qt.Key_Right, calls: ["LibraryState.step_in_editor(1)"] },
            { tag: "9 next photo with nothing focused", setup: () => { in_library(w); LibraryState.focus_index = -1 },
              key: Qt.Key_Right, calls: ["LibraryState.focus_photo_at(0)"] },
            { tag: "9 next photo, no folder", setup: () => {}, key: Qt.Key_Right, calls: [], passed_on: true },
            { tag: "10 a row up", setup: () => { in_library(w); columns(3) }, key: Qt.Key_Up,
              calls: ["LibraryState.focus_photo_at(1)"] },
            { tag: "11 a row down from the last row", setup: () => { in_library(w); LibraryState.focus_index = 8; columns(3) },
              key: Qt.Key_Down, calls: ["LibraryState.focus_photo_at(9)"] },
            { tag: "11 a row down, not in the editor", setup: () => in_editor(w), key: Qt.Key_Down, calls: [], passed_on: true },
            { tag: "12 open in the editor", setup: () => in_library(w), key: Qt.Key_Return, calls: ["LibraryState.open_in_editor(4)"] },
            { tag: "13 open in the editor", setup: () => in_library(w), key: Qt.Key_E, calls: ["LibraryState.open_in_editor(4)"] },
            { tag: "14 select all", setup: () => in_library(w), key: Qt.Key_A, mods: ctrl, calls: ["LibraryState.select_all()"] },
            { tag: "15 no stars", setup: () => in_library(w), key: Qt.Key_0, calls: ["LibraryState.set_rating(0)"] },
            { tag: "16 one star", setup: () => in_editor(w), key: Qt.Key_1, calls: ["LibraryState.set_rating(1)"] },
            { tag: "17 two stars", setup: () => in_editor(w), key: Qt.Key_2, calls: ["LibraryState.set_rating(2)"] },
            { tag: "18 three stars", setup: () => in_editor(w), key: Qt.Key_3, calls: ["LibraryState.set_rating(3)"] },
            { tag: "19 four stars", setup: () => in_editor(w), key: Qt.Key_4, calls: ["LibraryState.set_rating(4)"] },
            { tag: "20 five stars", setup: () => in_editor(w), key: Qt.Key_5, calls: ["LibraryState.set_rating(5)"] },
            { tag: "20 stars, not while the editor works", setup: () => { in_editor(w); w.activity_text = "Developing a.raf\u2026" },
              key: Qt.Key_5, calls: [], passed_on: true },
            { tag: "20 stars, not without a focused photo", setup: () => { in_library(w); LibraryState.focus_index = -1 },
              key: Qt.Key_5, calls: [], passed_on: true },
            { tag: "21 pick", setup: () => in_library(w), key: Qt.Key_P, calls: ["LibraryState.set_flag(1)"] },
            { tag: "22 reject", setup: () => in_editor(w), key: Qt.Key_X, calls: ["LibraryState.set_flag(2)"] },
            { tag: "23 remove the flag", setup: () => in_library(w), key: Qt.Key_U, calls: ["LibraryState.set_flag(0)"] },
            { tag: "24 back to the library", setup: () => in_editor(w), key: Qt.Key_G, calls: ["MainWindow.show_editor(false)"] },
            { tag: "26 undo", setup: () => in_editor(w), key: Qt.Key_Z, mods: ctrl, calls: ["HistoryState.undo()"] },
            { tag: "26 undo, not in the library", setup: () => { in_library(w); w.photo_state = 3 }, key: Qt.Key_Z, mods: ctrl, calls: [], passed_on: true },
            { tag: "27 redo", setup: () => in_editor(w), key: Qt.Key_Z, mods: ctrl | shift, calls: ["HistoryState.redo()"] },
            { tag: "28 redo", setup: () => in_editor(w), key: Qt.Key_Y, mods: ctrl, calls: ["HistoryState.redo()"] },
            { tag: "29 edit history opens and refreshes", setup: () => in_editor(w), key: Qt.Key_H, mods: ctrl | shift,
              calls: ["HistoryState.refresh()"], check: () => verify(HistoryState.panel_open) },
            { tag: "29 edit history closes", setup: () => { in_editor(w); HistoryState.panel_open = true }, key: Qt.Key_H, mods: ctrl | shift,
              calls: [], check: () => verify(!HistoryState.panel_open) },
            { tag: "30 clipping", setup: () => in_editor(w), key: Qt.Key_J, calls: ["EditorState.set_show_clipping(true)"] },
            { tag: "31 show the original, with alt and shift", setup: () => in_editor(w), key: Qt.Key_Backslash, mods: alt | shift,
              calls: ["EditorState.set_show_original(1)"] },
            { tag: "31 show the original, not with crop open", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_Backslash, calls: [], passed_on: true },
            { tag: "32 crop", setup: () => in_editor(w), key: Qt.Key_R, calls: ["CropState.open_tool()"] },
            { tag: "33 zoom in", setup: () => in_editor(w), key: Qt.Key_Equal, mods: ctrl, calls: ["EditorState.zoom_step(true)"] },
            { tag: "34 zoom in", setup: () => in_editor(w), key: Qt.Key_Plus, mods: ctrl | shift, calls: ["EditorState.zoom_step(true)"] },
            { tag: "35 zoom out", setup: () => in_editor(w), key: Qt.Key_Minus, mods: ctrl, calls: ["EditorState.zoom_step(false)"] },
            { tag: "36 fit", setup: () => in_editor(w), key: Qt.Key_0, mods: ctrl, calls: ["EditorState.zoom_fit()"] },
            { tag: "37 pick the white balance", setup: () => in_editor(w), key: Qt.Key_W, calls: [],
              check: () => { verify(AutoAdjustState.picking); compare(AutoAdjustState.pick_target, 2) } },
            { tag: "37 a second press stops picking", setup: () => { in_editor(w); AutoAdjustState.picking = true; AutoAdjustState.pick_target = 2 },
              key: Qt.Key_W, calls: [], check: () => verify(!AutoAdjustState.picking) },
            { tag: "37 from another pick target picks the white balance", setup: () => {
                in_editor(w); AutoAdjustState.picking = true; AutoAdjustState.pick_target = 1 },
              key: Qt.Key_W, calls: [], check: () => { verify(AutoAdjustState.picking); compare(AutoAdjustState.pick_target, 2) } },
            { tag: "38 fit toggle", setup: () => in_editor(w), key: Qt.Key_Space, calls: ["EditorState.zoom_fit_toggle()"] },
            { tag: "39 actual size", setup: () => in_editor(w), key: Qt.Key_1, mods: ctrl, calls: ["EditorState.zoom_actual_size()"] },
            { tag: "40 spot removal", setup: () => in_editor(w), key: Qt.Key_Q, calls: ["HealState.open_tool()"] },
            { tag: "41 delete the spot", setup: () => { in_editor(w); HealState.tool_active = true; HealState.spot_selected = true },
              key: Qt.Key_Backspace, calls: ["HealState.delete_selected_spot()"] },
            { tag: "42 delete the spot", setup: () => { in_editor(w); HealState.tool_active = true; HealState.spot_selected = true },
              key: Qt.Key_Delete, calls: ["HealState.delete_selected_spot()"] },
            { tag: "42 delete, no spot selected", setup: () => { in_editor(w); HealState.tool_active = true },
              key: Qt.Key_Delete, calls: [], passed_on: true },
            { tag: "43 spot removal done", setup: () => { in_editor(w); HealState.tool_active = true },
              key: Qt.Key_Return, calls: ["HealState.done()"] },
            { tag: "45 apply the crop", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_Return, calls: ["CropState.apply()"] },
            { tag: "47 portrait or landscape", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_X, calls: ["CropState.swap_orientation()"] },
            { tag: "48 lock the aspect", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_A, calls: ["CropState.set_aspect_locked(false)"], check: () => verify(!CropState.aspect_locked) },
            { tag: "49 turn left", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_BracketLeft, calls: ["CropState.rotate_quarter(-1)"] },
            { tag: "49 turn left with alt", setup: () => { in_editor(w); CropState.tool_open = true; brushing(w) },
              key: Qt.Key_BracketLeft, mods: alt, calls: ["CropState.rotate_quarter(-1)"] },
            { tag: "50 turn right", setup: () => { in_editor(w); CropState.tool_open = true },
              key: Qt.Key_BracketRight, calls: ["CropState.rotate_quarter(1)"] },
            { tag: "51 smaller brush", setup: () => brushing(w), key: Qt.Key_BracketLeft, calls: [],
              check: () => fuzzyCompare(MasksState.brush_size, 34.78, 0.0001) },
            { tag: "51 smaller spot", setup: () => { in_editor(w); HealState.tool_active = true }, key: Qt.Key_BracketLeft, mods: alt,
              calls: ["HealState.scale_spot(0.8695652)"], check: () => compare(MasksState.brush_size, 40) },
            { tag: "52 larger brush", setup: () => brushing(w), key: Qt.Key_BracketRight, mods: alt, calls: [],
              check: () => compare(MasksState.brush_size, 46) },
            { tag: "52 larger brush stops at 250", setup: () => { brushing(w); MasksState.brush_size = 240 }, key: Qt.Key_BracketRight,
              calls: [], check: () => compare(MasksState.brush_size, 250) },
            { tag: "52 larger spot", setup: () => { in_editor(w); HealState.tool_active = true }, key: Qt.Key_BracketRight,
              calls: ["HealState.scale_spot(1.15)"] },
            { tag: "53 softer brush", setup: () => brushing(w), key: Qt.Key_BraceLeft, mods: shift, calls: [],
              check: () => compare(MasksState.brush_hardness, 40) },
            { tag: "53 softer spot", setup: () => { in_editor(w); HealState.tool_active = true }, key: Qt.Key_BraceLeft, mods: shift,
              calls: ["HealState.adjust_spot_softness(10)"], check: () => compare(MasksState.brush_hardness, 50) },
            { tag: "54 harder brush stops at 100", setup: () => { brushing(w); MasksState.brush_hardness = 95 }, key: Qt.Key_BraceRight,
              mods: shift | alt, calls: [], check: () => compare(MasksState.brush_hardness, 100) },
            { tag: "54 harder spot", setup: () => { in_editor(w); HealState.tool_active = true }, key: Qt.Key_BraceRight, mods: shift,
              calls: ["HealState.adjust_spot_softness(-10)"] },
            { tag: "54 harder, no brush", setup: () => in_editor(w), key: Qt.Key_BraceRight, mods: shift, calls: [], passed_on: true },
            { tag: "55 masks", setup: () => in_editor(w), key: Qt.Key_M, calls: ["MasksState.open_tool()"] },
            { tag: "57 mask in red", setup: () => { in_editor(w); MasksState.tool_open = true; MasksState.selected_layer = 0 },
              key: Qt.Key_O, calls: ["MasksState.toggle_mask_mode()"] },
            { tag: "modal: unbound keys are consumed", setup: () => { in_editor(w); DialogsState.eject_prompt_visible = true },
              key: Qt.Key_K, calls: [] },
            { tag: "modal: Return closes a notice and opens nothing beneath it",
              setup: () => { in_library(w); DialogsState.notice_visible = true },
              key: Qt.Key_Return, calls: [], check: () => verify(!DialogsState.notice_visible) },
            { tag: "modal: Return over the eject question answers nothing",
              setup: () => { in_library(w); DialogsState.eject_prompt_visible = true },
              key: Qt.Key_Return, calls: [], check: () => verify(DialogsState.eject_prompt_visible) },
            { tag: "modal: bound keys of the screen beneath do nothing", setup: () => { in_editor(w); SettingsState.settings_open = true },
              key: Qt.Key_Z, mods: ctrl, calls: [] },
            { tag: "modal: settings toggles while open", setup: () => { SettingsState.settings_open = true },
              key: Qt.Key_Comma, mods: ctrl, calls: [], check: () => verify(!SettingsState.settings_open) },
            { tag: "no modal: unbound keys are passed on", setup: () => in_editor(w), key: Qt.Key_K, calls: [], passed_on: true },
        ]
    }

    function test_shortcut(row) {
        row.setup()
        Calls.clear()
        press(row.key, row.mods)
        compare(Calls.calls(), row.calls)
        if (row.check) row.check()
        compare(Calls.keys_reached(), row.passed_on ? 1 : 0)
    }

    // A dialog that took the keyboard focus hands it back to the window's shortcuts when it goes.
    function test_shortcuts_work_again_after_a_focused_dialog_closes() {
        CopyPasteState.dialog_visible = true
        tryVerify(() => !w.key_binding_scope.activeFocus)
        press(Qt.Key_Escape)
        verify(!CopyPasteState.dialog_visible)
        tryVerify(() => w.key_binding_scope.activeFocus)
        Calls.clear()
        press(Qt.Key_Comma, Qt.ControlModifier)
        verify(SettingsState.settings_open)
    }
}
