import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The main window's element tree with the real globals: places and their conditions, the
// filmstrip's reveal, the derived flags, drawing order, the hidden frames and the straighten link.
TestCase {
    name: "MainWindowTree"
    when: windowShown

    Component { id: window_component; MainWindow {} }

    function make_window() {
        const w = createTemporaryObject(window_component, null)
        verify(w !== null)
        return w
    }

    function place(w, name) {
        const found = findChild(w.contentItem, name)
        verify(found !== null, name)
        return found
    }

    function present(w, name) { return place(w, name).item !== null }

    // The globals outlive each window: put back what a test wrote.
    function cleanup() {
        KeymapState.window_radius = 0
        LibraryState.folder = ""
        LibraryState.grid_items.set_rows([])
        DialogsState.export_running = false
        CropState.straighten = 0
        CropState.tool_open = false
        HealState.tool_active = false
    }

    function test_qml_sees_the_records_globals() {
        const globals = [DevelopState, SettingsState, LayoutState, FilmState, AutoAdjustState, CopyPasteState,
                         CropState, CurveState, DialogsState, ViewportState, HealState, HistoryState, WindowState,
                         LibraryState, MasksState, PresetsState, ProfilingState, PlatformState, EditorState,
                         KeymapState, ColorSchemeState, DoubleClickState]
        for (let i = 0; i < globals.length; ++i) verify(TestProbe.is_record_global(globals[i]), "global " + i)
    }

    function test_start_state() {
        const w = make_window()
        verify(!w.photo_editable)
        verify(!w.folder_open)
        verify(!w.filmstrip_available)
        compare(w.filmstrip_reveal, 0)
        compare(w.bottom_band_height, 0)
        compare(w.develop_panel_width, 0)
        verify(!w.develop_panel_shown)
        verify(!w.develop_frame.visible)
        verify(w.library_frame.visible)
        compare(w.histogram_width, 240)
        compare(w.histogram_height, 84)
        compare(w.content_width, 1360)
        compare(w.body_height, 860 - 48)
        compare(w.viewport_width, 1360)
        compare(w.viewport_height, 812)
        compare(w.tool_panel_height, 812 - 24)
        verify(place(w, "editor_view").show_filmstrip)
        // Only the edge areas exist at construction.
        const expected = {menu_bar_place: false, status_bar_slot: false, filmstrip_place: false, activity_place: false,
                          foot_bar_place: false, export_status_place: false, edge_areas_place: true}
        for (const name in expected) compare(present(w, name), expected[name], name)
    }

    function test_places_by_window_state_data() {
        return [
            // Maximised: radius 0, no rounded background and no edge areas.
            {tag: "maximised", radius: 0, maximized: true, system_frame: false, status_bar: false,
             slot: false, edges: false, foot: false, min_w: 760, min_h: 480},
            // Full screen: radius 0 and no edges to drag either.
            {tag: "full screen", radius: 0, maximized: false, full_screen: true, system_frame: false, status_bar: false,
             slot: false, edges: false, foot: false, min_w: 760, min_h: 480},
            {tag: "rounded", radius: 10, maximized: false, system_frame: false, status_bar: false,
             slot: true, edges: true, foot: false, min_w: 760, min_h: 480},
            {tag: "foot bar wanted", radius: 10, maximized: false, system_frame: false, status_bar: true,
             slot: true, edges: true, foot: true, min_w: 760, min_h: 480},
            // The system draws the frame: no minimum size, no foot bar, no edge areas.
            {tag: "system frame", radius: 10, maximized: false, system_frame: true, status_bar: true,
             slot: true, edges: false, foot: false, min_w: 0, min_h: 0},
        ]
    }

    function test_places_by_window_state(data) {
        const w = make_window()
        KeymapState.window_radius = data.radius
        w.window_maximized = data.maximized
        w.window_full_screen = data.full_screen === true
        w.use_system_frame = data.system_frame
        w.show_status_bar = data.status_bar
        compare(present(w, "status_bar_slot"), data.slot)
        compare(present(w, "edge_areas_place"), data.edges)
        compare(present(w, "foot_bar_place"), data.foot)
        compare(w.minimumWidth, data.min_w)
        compare(w.minimumHeight, data.min_h)
        compare(present(w, "menu_bar_place"), false)
        if (data.foot) compare(w.body_height, 860 - 48 - 26)
    }

    function test_menu_bar_row() {
        const w = make_window()
        w.use_menu_bar = true
        verify(present(w, "menu_bar_place"))
        compare(place(w, "window_body").y, 40)
        compare(w.body_height, 860 - 40 - 48)
        verify(!present(w, "edge_areas_place"))
    }

    function test_folder_without_photos_has_no_filmstrip() {
        const w = make_window()
        LibraryState.folder = "/photos/empty"
        w.editor_showing = true
        verify(w.folder_open)
        verify(!w.filmstrip_available)
        compare(w.filmstrip_reveal, 0)
        compare(w.bottom_band_height, 0)
        verify(!present(w, "filmstrip_place"))
    }

    function test_filmstrip_in_the_library_is_not_available() {
        const w = make_window()
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows(["a.jpg", "b.jpg"])
        verify(!w.filmstrip_available)
        compare(w.filmstrip_reveal, 0)
    }

    function test_entering_the_editor_reveals_at_once_and_switching_off_slides() {
        const w = make_window()
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows(["a.jpg", "b.jpg"])
        w.editor_showing = true
        // Availability changed: the reveal jumps, no animation.
        compare(w.filmstrip_reveal, 1)
        compare(w.bottom_band_height, 88)
        verify(present(w, "filmstrip_place"))
        compare(w.viewport_bottom_inset, 88)
        compare(w.tool_panel_height, 812 - 24 - 88)

        const view = place(w, "editor_view")
        view.show_filmstrip = false
        // A slide, not a jump: the reveal leaves 1 only as the animation runs, and the place
        // stays until it reaches 0 (a check at a set time into the slide would race a slow run).
        compare(w.filmstrip_reveal, 1)
        tryVerify(() => w.filmstrip_reveal < 1)
        if (w.filmstrip_reveal > 0) verify(present(w, "filmstrip_place"), "the place stays until the reveal reaches 0")
        tryCompare(w, "filmstrip_reveal", 0)
        verify(!present(w, "filmstrip_place"))
        compare(w.bottom_band_height, 0)

        // Leaving the editor while it is switched on again: the reveal drops at once.
        view.show_filmstrip = true
        tryCompare(w, "filmstrip_reveal", 1)
        w.editor_showing = false
        compare(w.filmstrip_reveal, 0)
        verify(!present(w, "filmstrip_place"))
    }

    function test_photo_editable_data() {
        return [
            {tag: "no photo", state: 0, activity: "", editable: false},
            {tag: "opening", state: 1, activity: "", editable: false},
            {tag: "preview", state: 2, activity: "", editable: false},
            {tag: "ready", state: 3, activity: "", editable: true},
            {tag: "ready but busy", state: 3, activity: "Developing a.jpg\u2026", editable: false},
            {tag: "ready, a space", state: 3, activity: " ", editable: false},
        ]
    }

    function test_photo_editable(data) {
        const w = make_window()
        w.photo_state = data.state
        w.activity_text = data.activity
        compare(w.photo_editable, data.editable)
        compare(place(w, "title_bar").photo_editable, data.editable)
        compare(place(w, "editor_view").photo_editable, data.editable)
        compare(place(w, "develop_sidebar").photo_editable, data.editable)
    }

    function test_develop_panel_follows_the_preview() {
        const w = make_window()
        w.photo_state = 1
        compare(w.develop_panel_width, 0)
        verify(!w.develop_frame.visible)
        w.photo_state = 2
        compare(w.develop_panel_width, 324)
        compare(w.viewport_right_inset, 324)
        compare(place(w, "editor_view").develop_panel_width, 324)
        verify(w.develop_frame.visible)
        const box = place(w, "develop_box")
        compare(box.x, 1360 - 312)
        compare(box.y, 12)
        compare(box.width, 300)
        compare(box.height, w.tool_panel_height)
        compare(place(w, "develop_sidebar").panel_width, 300)
        // Opening the editor hides the library frame; nothing is made or dropped.
        const sidebar = place(w, "locations_sidebar")
        w.editor_showing = true
        verify(!w.library_frame.visible)
        w.editor_showing = false
        verify(w.library_frame.visible)
        compare(place(w, "locations_sidebar"), sidebar)
    }

    function test_activity_text_makes_place_3() {
        const w = make_window()
        w.photo_state = 3
        verify(!present(w, "activity_place"))
        w.activity_text = " "
        verify(present(w, "activity_place"))
        compare(place(w, "activity_place").item.text, " ")
        w.activity_text = ""
        verify(!present(w, "activity_place"))
    }

    function test_export_status_and_layers() {
        const w = make_window()
        DialogsState.export_running = true
        verify(present(w, "export_status_place"))
        const body = place(w, "window_body")
        const children = body.children
        const order = name => {
            for (let i = 0; i < children.length; ++i) if (children[i].objectName === name) return i
            return -1
        }
        verify(order("export_status_place") < order("modal_layer"), "an open dialog covers the export indicator")
        verify(order("modal_layer") < order("tooltip_layer"))
        verify(order("tooltip_layer") < order("edge_areas_place"))
        verify(order("status_bar_slot") < order("key_binding_scope"))
        compare(place(w, "modal_layer").width, w.width)
        compare(place(w, "modal_layer").height, body.height)
        DialogsState.export_running = false
        verify(!present(w, "export_status_place"))
    }

    function test_library_frame_lies_over_the_develop_frame() {
        const w = make_window()
        const content = place(w, "content_area").children
        const order = name => {
            for (let i = 0; i < content.length; ++i) if (content[i].objectName === name) return i
            return -1
        }
        verify(order("editor_view") < order("filmstrip_place"))
        verify(order("filmstrip_place") < order("develop_frame"))
        verify(order("develop_frame") < order("library_frame"))
    }

    Component {
        id: click_catcher
        MouseArea {
            anchors.fill: parent
            property int clicks: 0
            onClicked: clicks += 1
        }
    }

    function test_hidden_develop_frame_lets_clicks_reach_the_canvas() {
        const w = make_window()
        w.show()
        waitForRendering(w.contentItem)
        w.editor_showing = true
        const view = place(w, "editor_view")
        const catcher = click_catcher.createObject(view)
        const box_x = 1360 - 312 + 150
        const box_y = 12 + 100
        // No preview: the panel is hidden, the click reaches the editor view.
        mouseClick(view, box_x, box_y)
        compare(catcher.clicks, 1)
        // With a preview the panel takes every click over it.
        w.photo_state = 2
        mouseClick(view, box_x, box_y)
        compare(catcher.clicks, 1)
        // Beside the panel the canvas still gets them.
        mouseClick(view, 100, 100)
        compare(catcher.clicks, 2)
        catcher.destroy()
    }

    function test_release_focus_returns_the_keyboard_to_the_scope() {
        const w = make_window()
        w.show()
        waitForRendering(w.contentItem)
        const sidebar = place(w, "locations_sidebar")
        sidebar.forceActiveFocus()
        verify(sidebar.activeFocus)
        sidebar.release_focus()
        verify(!sidebar.activeFocus)
        compare(w.activeFocusItem, w.key_binding_scope)
    }

    function test_straighten_is_linked_both_ways() {
        const w = make_window()
        CropState.straighten = 12.5
        compare(w.straighten_angle, 12.5)
        w.straighten_angle = -3
        compare(CropState.straighten, -3)
        CropState.straighten = 7
        compare(w.straighten_angle, 7)
        CropState.straighten = NaN
        verify(isNaN(w.straighten_angle))
    }

    function test_crop_tool_caps_the_tool_panel() {
        const w = make_window()
        w.photo_state = 3
        compare(w.tool_panel_height, 788)
        // An open tool's panel caps the box at what the column reports for it.
        const column = findChild(w, "develop_sidebar")
        CropState.tool_open = true
        verify(w.tool_panel_height > 100 && w.tool_panel_height < 788, w.tool_panel_height)
        compare(w.tool_panel_height, column.tool_options_height)
        CropState.tool_open = false
        HealState.tool_active = true
        verify(w.tool_panel_height > 100 && w.tool_panel_height < 788, w.tool_panel_height)
        compare(w.tool_panel_height, column.tool_options_height)
        HealState.tool_active = false
        compare(w.tool_panel_height, 788)
    }

    function test_title_bar_and_editor_view_inputs() {
        const w = make_window()
        const bar = place(w, "title_bar")
        const view = place(w, "editor_view")
        w.photo_name = "DSCF0042.RAF"
        w.photo_stem = "DSCF0042"
        w.engine_notice = "RAW engine switched to X for this format"
        w.open_error = "Couldn't open a.jpg: broken"
        w.narrow_window = true
        w.photo_state = 3
        compare(bar.photo_stem, "DSCF0042")
        compare(bar.engine_notice, w.engine_notice)
        verify(bar.narrow)
        verify(bar.library_showing)
        verify(bar.photo_ready)
        verify(bar.window_active)
        compare(bar.height, 48)
        compare(bar.width, w.content_width)
        compare(bar.photo_details, w.photo_details)
        compare(view.photo_name, "DSCF0042.RAF")
        compare(view.open_error, w.open_error)
        verify(view.has_preview)
        verify(view.photo_ready)
        compare(view.photo_state, 3)
        compare(w.title, "DSCF0042.RAF \u2014 VANTReL")
        // Forwarded callbacks reach the root's (without handlers they do nothing).
        bar.export_()
        bar.show_editor(true)
        bar.close_window()
        view.open_photo()
    }
}
