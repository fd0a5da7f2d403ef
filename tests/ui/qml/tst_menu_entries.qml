import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The application menu's tree (File, Edit, View, Photo): present only while the window uses a
// menu bar; titles, states and chords follow the window and the globals.
TestCase {
    name: "MenuEntries"

    Component { id: window_component; MainWindow {} }

    property var w: null

    function init() {
        wait(0)  // the last test's window is gone before the globals change under it
        LibraryState.focus_index = -1
        DialogsState.exporting_file = ""
        CopyPasteState.has_copied = false
        CopyPasteState.source_name = ""
        HistoryState.available = false
        HistoryState.can_undo = false
        HistoryState.can_redo = false
        HistoryState.undo_label = ""
        HistoryState.redo_label = ""
        HistoryState.panel_open = false
        SettingsState.settings_open = false
        w = createTemporaryObject(window_component, null)
        Calls.start(w)
        w.use_menu_bar = true
    }

    function cleanup() { w = null }

    function entry(menu, title) {
        for (let i = 0; i < menu.entries.length; ++i) {
            const e = menu.entries[i]
            if (!e.separator && e.title.startsWith(title)) return e
        }
        fail("no entry " + title)
    }
    function editor_ready() {
        w.editor_showing = true
        w.photo_state = 3
        Calls.clear()  // the develop panel's width told the editor about the canvas
    }

    function test_the_menus_exist_only_with_a_menu_bar() {
        compare(w.menu_entries.file_menu.title, "File")
        compare(w.menu_entries.edit_menu.title, "Edit")
        compare(w.menu_entries.view_menu.title, "View")
        compare(w.menu_entries.photo_menu.title, "Photo")
        w.use_menu_bar = false
        compare(w.menu_entries.file_menu, null)
        compare(w.menu_entries.edit_menu, null)
        compare(w.menu_entries.photo_menu, null)
        w.use_menu_bar = true
        verify(w.menu_entries.file_menu !== null)
    }

    function test_the_file_menu() {
        const menu = w.menu_entries.file_menu
        compare(menu.entries.length, 7)
        const titles = []
        for (let i = 0; i < menu.entries.length; ++i) {
            const e = menu.entries[i]
            titles.push(e.separator ? "-" : e.title + " [" + e.shortcut + "]")
        }
        compare(titles, ["Open Folder\u2026 [Ctrl+O]", "Open Photo\u2026 [Ctrl+Shift+O]", "-", "Export\u2026 [Ctrl+E]",
                         "File Info [Ctrl+I]", "-", "Settings\u2026 [Ctrl+,]"])
        entry(menu, "Open Folder").choose()
        entry(menu, "Open Photo").choose()
        compare(Calls.calls(), ["LibraryState.open_folder_clicked()", "MainWindow.open_photo()"])
    }

    function test_export_and_file_info_follow_the_photo() {
        const menu = w.menu_entries.file_menu
        verify(!entry(menu, "Export").enabled)
        LibraryState.focus_index = 0
        verify(entry(menu, "Export").enabled)
        DialogsState.exporting_file = "a.jpg"
        verify(!entry(menu, "Export").enabled)
        entry(menu, "Export").choose()
        compare(Calls.calls(), [])
        // File Info describes the page's photo: in the library its current one, whatever the
        // editor has open; in Develop the editor's, once it is shown.
        verify(entry(menu, "File Info").enabled)
        LibraryState.focus_index = -1
        verify(!entry(menu, "File Info").enabled)
        w.editor_showing = true
        verify(!entry(menu, "File Info").enabled)
        w.photo_state = 3
        Calls.clear()
        verify(entry(menu, "File Info").enabled)
        entry(menu, "File Info").choose()
        compare(Calls.calls(), ["DialogsState.show_file_info()"])
    }

    function test_settings_only_opens() {
        const settings = entry(w.menu_entries.file_menu, "Settings")
        settings.choose()
        verify(SettingsState.settings_open)
        settings.choose()
        verify(SettingsState.settings_open)
    }

    function test_undo_and_redo_titles_keep_their_blank() {
        const menu = w.menu_entries.edit_menu
        compare(menu.entries[0].title, "Undo")
        compare(menu.entries[1].title, "Redo")
        HistoryState.can_undo = true
        HistoryState.can_redo = true
        compare(menu.entries[0].title, "Undo ")
        compare(menu.entries[1].title, "Redo ")
        HistoryState.undo_label = "Exposure"
        compare(menu.entries[0].title, "Undo Exposure")
        // Redo shows the first of its two chords.
        compare(menu.entries[1].shortcut, "Ctrl+Shift+Z")
    }

    function test_undo_redo_and_history_are_off_in_the_library() {
        const menu = w.menu_entries.edit_menu
        HistoryState.available = true
        HistoryState.can_undo = true
        HistoryState.can_redo = true
        LibraryState.focus_index = 2
        w.photo_state = 3
        verify(!menu.entries[0].enabled)
        verify(!menu.entries[1].enabled)
        verify(!entry(menu, "Edit History").enabled)
        verify(entry(menu, "Copy Settings").enabled)
        w.editor_showing = true
        verify(menu.entries[0].enabled)
        verify(menu.entries[1].enabled)
        verify(entry(menu, "Edit History").enabled)
        HistoryState.available = false
        verify(!menu.entries[0].enabled)
    }

    function test_paste_waits_for_copied_settings_and_names_their_photo() {
        const menu = w.menu_entries.edit_menu
        editor_ready()
        compare(entry(menu, "Paste").title, "Paste Settings")
        verify(!entry(menu, "Paste").enabled)
        CopyPasteState.has_copied = true
        CopyPasteState.source_name = "DSCF0042.RAF"
        compare(entry(menu, "Paste").title, "Paste Settings of DSCF0042.RAF")
        verify(entry(menu, "Paste").enabled)
        entry(menu, "Paste").choose()
        compare(Calls.calls(), ["CopyPasteState.paste()"])
    }

    function test_edit_history_toggles_and_refreshes_only_on_opening() {
        const history = entry(w.menu_entries.edit_menu, "Edit History")
        editor_ready()
        verify(history.checkable)
        verify(!history.checked)
        history.choose()
        verify(HistoryState.panel_open)
        verify(history.checked)
        compare(Calls.calls(), ["HistoryState.refresh()"])
        history.choose()
        verify(!HistoryState.panel_open)
        compare(Calls.calls(), ["HistoryState.refresh()"])
    }

    function test_library_goes_back_to_the_library() {
        const library = w.menu_entries.view_menu.entries[0]
        compare(library.title, "Library")
        library.choose()
        compare(Calls.calls(), ["MainWindow.show_editor(false)"])
    }

    function test_view_menu_pages_filmstrip_zoom_and_looks() {
        const menu = w.menu_entries.view_menu
        const titles = []
        for (let i = 0; i < menu.entries.length; ++i) titles.push(menu.entries[i].separator ? "-" : menu.entries[i].title)
        compare(titles, ["Library", "Develop", "Filmstrip", "-", "Zoom In", "Zoom Out", "Fit", "Actual Size", "-",
                         "Show Original", "Show Clipping"])
        compare(entry(menu, "Zoom In").shortcut, "Ctrl+=")
        compare(entry(menu, "Show Clipping").shortcut, "J")
        verify(!entry(menu, "Develop").enabled)
        verify(!entry(menu, "Filmstrip").enabled)
        LibraryState.focus_index = 1
        entry(menu, "Develop").choose()
        compare(Calls.calls(), ["LibraryState.open_in_editor(1)"])
        // Filmstrip flips the editor's switch and back.
        LibraryState.folder = "/photos"
        verify(entry(menu, "Filmstrip").checked)
        entry(menu, "Filmstrip").choose()
        verify(!entry(menu, "Filmstrip").checked)
        entry(menu, "Filmstrip").choose()
        verify(entry(menu, "Filmstrip").checked)
        editor_ready()
        verify(entry(menu, "Develop").checked)
        entry(menu, "Zoom In").choose()
        entry(menu, "Actual Size").choose()
        entry(menu, "Show Clipping").choose()
        compare(Calls.calls(), ["EditorState.zoom_step(true)", "EditorState.zoom_actual_size()",
                                "EditorState.set_show_clipping(true)"])
        verify(entry(menu, "Show Clipping").checked)
        EditorState.set_show_clipping(false)
        LibraryState.folder = ""
    }

    function test_photo_menu_steps_crops_and_resets() {
        const menu = w.menu_entries.photo_menu
        compare(menu.title, "Photo")
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows(["a.jpg", "b.jpg", "c.jpg"])
        LibraryState.focus_index = 0
        editor_ready()
        verify(!entry(menu, "Previous Photo").enabled)
        verify(entry(menu, "Next Photo").enabled)
        entry(menu, "Next Photo").choose()
        LibraryState.focus_index = 2
        verify(!entry(menu, "Next Photo").enabled)
        entry(menu, "Previous Photo").choose()
        compare(Calls.calls(), ["LibraryState.step_in_editor(1)", "LibraryState.step_in_editor(-1)"])
        Calls.clear()
        entry(menu, "Crop").choose()
        CropState.tool_open = true
        verify(entry(menu, "Crop").checked)
        verify(!entry(w.menu_entries.view_menu, "Show Original").enabled)
        entry(menu, "Crop").choose()
        CropState.tool_open = false
        compare(entry(menu, "Reset").title, "Reset All Adjustments")
        PresetsState.camera_film_auto = true
        compare(entry(menu, "Reset").title, "Reset to Camera Rendering")
        entry(menu, "Reset").choose()
        compare(Calls.calls(), ["CropState.open_tool()", "CropState.close_tool()", "DevelopState.reset()"])
        PresetsState.camera_film_auto = false
        LibraryState.grid_items.set_rows([])
        LibraryState.folder = ""
        wait(0)  // the grid's deferred scroll checks run while its window is still there
    }
}
