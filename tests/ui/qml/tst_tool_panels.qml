import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.DevelopSidebar

Item {
    id: test
    width: 700
    height: 900

    // The column at the window's 300 px: an open tool brings its panel at x 12, 276 px wide.
    DevelopColumn {
        id: column
        width: 300
        height: 880
    }

    readonly property var aspects: ["Original", "1 : 1", "5 : 4", "7 : 5", "3 : 2", "4 : 3", "16 : 9", "16 : 10"]

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = find(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function crop_panel() { return find(column, "crop_panel_slot").item }
    function spot_panel() { return find(column, "spot_panel_slot").item }
    function in_crop(name) { return find(crop_panel(), name) }
    function in_spot(name) { return find(spot_panel(), name) }
    function loaded(panel, name) {
        const slot = find(panel, name)
        return slot && slot.active ? slot.item : null
    }
    function spot_rows(n) {
        const rows = []
        for (let i = 0; i < n; ++i)
            rows.push({ label: "1.0 %", size: 1, clone: false, selected: false })
        return rows
    }

    TestCase {
        name: "CropPanel"
        when: windowShown

        function init() {
            HealState.tool_active = false
            CropState.aspect_choices.set_rows(test.aspects)
            CropState.aspect_choice = 0
            CropState.aspect_locked = true
            CropState.portrait = false
            CropState.straighten = 0
            CropState.size_label = "6000 × 4000 px"
            CropState.tool_open = true
            Calls.start_tool_panels()
            verify(crop_panel() !== null)
        }
        function cleanup() {
            const panel = crop_panel()
            if (panel) panel.close_aspect_popup()
            CropState.tool_open = false
        }

        function test_rows_at_the_usual_width() {
            const panel = crop_panel()
            compare([panel.mapToItem(column, 0, 0).x, panel.width], [12, 276])
            for (const name of ["header_row", "aspect_row", "straighten_slider", "rotation_row", "finish_row"]) {
                const row = in_crop(name)
                compare(row.mapToItem(column, 0, 0).x, 16, name)
                compare(row.width, 268, name)
            }
            compare(in_crop("lock_button").width, 30)
            compare(in_crop("orientation_button").width, 30)
            compare(in_crop("aspect_box").width, 268 - 72)
            compare(in_crop("rotate_left_button").width, 30)
            compare(in_crop("rotate_right_button").width, 30)
            const reset = in_crop("reset_button")
            compare(reset.x + reset.width, 268)
            const label = loaded(reset, "label_slot")
            compare(label.text, "Reset")
            compare(find(reset, "label_slot").x, 10)
            compare(reset.width, label.implicitWidth + 22)
            // The column holds the panel at the height it asks for.
            compare(find(column, "crop_panel_slot").height, panel.implicitHeight)
            const finish = in_crop("finish_row")
            compare(finish.y + finish.height + 4, panel.implicitHeight)
            compare(in_crop("size_label").text, "6000 × 4000 px")
        }

        function test_lock_writes_the_member_before_the_callback() {
            CropState.aspect_locked = false
            const icon = find(in_crop("crop_lock"), "lock_icon")
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock-open.svg"))
            tryCompare(in_crop("lock_button"), "color", Qt.color("transparent"))
            mouseClick(in_crop("lock_button"))
            compare(CropState.aspect_locked, true)
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock.svg"))
            mouseClick(in_crop("lock_button"))
            compare(Calls.calls(), ["CropState.set_aspect_locked(true) locked=true",
                                    "CropState.set_aspect_locked(false) locked=false"])
        }

        function test_aspect_text_data() {
            return [
                { tag: "first", choice: 0, names: test.aspects, text: "Original" },
                { tag: "last", choice: 7, names: test.aspects, text: "16 : 10" },
                { tag: "before the rows", choice: -1, names: test.aspects, text: "" },
                { tag: "past the rows", choice: 8, names: test.aspects, text: "" },
                { tag: "no rows", choice: 0, names: [], text: "" },
            ]
        }
        function test_aspect_text(data) {
            CropState.aspect_choices.set_rows(data.names)
            CropState.aspect_choice = data.choice
            compare(in_crop("aspect_text").text, data.text)
        }

        function test_aspect_box_is_inert_while_unlocked() {
            const box = in_crop("aspect_box")
            const touch = find(box, "touch")
            CropState.aspect_locked = false
            compare(touch.cursorShape, Qt.ArrowCursor)
            compare(in_crop("aspect_text").color, Qt.color("#858277"))
            mouseClick(box)
            compare(crop_panel().open_popup, null)
            tryCompare(box, "color", Qt.color("transparent"))
            CropState.aspect_locked = true
            compare(touch.cursorShape, Qt.PointingHandCursor)
            mouseClick(box)
            const popup = crop_panel().open_popup
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            compare([popup.x, popup.y, popup.width, popup.height], [0, 34, box.width, 248])
            compare(Calls.calls(), [])
        }

        function test_a_picked_row_writes_the_choice_then_applies_it_and_closes() {
            CropState.aspect_choice = 2
            mouseClick(in_crop("aspect_box"))
            const popup = crop_panel().open_popup
            tryCompare(popup, "opened", true)
            const row = find(popup.contentItem, "row_4")
            verify(row !== null)
            mouseClick(row)
            compare(CropState.aspect_choice, 4)
            compare(Calls.calls(), ["CropState.choose_aspect(4) choice=4"])
            compare(crop_panel().open_popup, null)
            compare(in_crop("aspect_text").text, "3 : 2")
        }

        function test_the_chosen_row_is_marked() {
            CropState.aspect_choice = 4
            mouseClick(in_crop("aspect_box"))
            const popup = crop_panel().open_popup
            tryCompare(popup, "opened", true)
            for (let i = 0; i < 8; ++i) {
                const row = find(popup.contentItem, "row_" + i)
                compare(row.chosen, i === 4, "row " + i)
                compare(find(row, "check").opacity, i === 4 ? 1 : 0, "row " + i)
            }
        }

        function test_separator_rows_are_never_chosen() {
            CropState.aspect_choices.set_rows(["Original", "-", "1 : 1"])
            CropState.aspect_choice = 1
            mouseClick(in_crop("aspect_box"))
            const popup = crop_panel().open_popup
            tryCompare(popup, "opened", true)
            const rows = [0, 1, 2].map(i => find(popup.contentItem, "row_" + i))
            compare(rows.map(r => r.height), [30, 9, 30])
            compare(popup.height, 77)
            verify(find(rows[1], "separator") !== null)
            compare(find(rows[1], "check"), null)
            compare(find(rows[0], "check").opacity, 0)
            compare(find(rows[2], "check").opacity, 0)
        }

        function test_two_clicks_leave_one_list_open() {
            const box = in_crop("aspect_box")
            mouseClick(box)
            const first = crop_panel().open_popup
            tryCompare(first, "opened", true)
            crop_panel().open_aspect_popup()
            const second = crop_panel().open_popup
            verify(second !== first)
            tryCompare(second, "opened", true)
            // The first one is closed (and gone) before the second shows.
            verify(!first || !first.visible)
        }

        function test_buttons_fire_their_callbacks_once() {
            for (const name of ["orientation_button", "rotate_left_button", "rotate_right_button", "reset_button"])
                mouseClick(in_crop(name))
            mouseClick(in_crop("cancel_button"))
            mouseClick(in_crop("done_button"))
            compare(Calls.calls(), ["CropState.toggle_portrait()", "CropState.rotate_quarter(-1)",
                                    "CropState.rotate_quarter(1)", "CropState.reset()", "CropState.cancel()",
                                    "CropState.apply()"])
        }

        function test_orientation_icon_follows_portrait() {
            const icon = loaded(in_crop("orientation_button"), "icon_slot")
            compare(icon.source, Qt.url("qrc:/vantrel/icons/orientation-landscape.svg"))
            CropState.portrait = true
            compare(icon.source, Qt.url("qrc:/vantrel/icons/orientation-portrait.svg"))
        }

        function test_straighten_follows_both_ways() {
            const slider = in_crop("straighten_slider")
            compare([slider.minimum, slider.maximum, slider.step, slider.decimals, slider.unit, slider.tick_step],
                    [-45, 45, 0.1, 1, "°", 15])
            CropState.straighten = 12.5
            compare(slider.value, 12.5)
            slider.value = -3
            compare(CropState.straighten, -3)
        }
    }

    TestCase {
        name: "SpotRemovalPanel"
        when: windowShown

        function init() {
            CropState.tool_open = false
            HealState.spots.set_rows([])
            HealState.has_spots = false
            HealState.max_spots = 25
            HealState.mode = 0
            HealState.size = 1
            HealState.feather = 50
            HealState.opacity = 100
            HealState.tool_active = true
            Calls.start_tool_panels()
            verify(spot_panel() !== null)
        }
        function cleanup() {
            HealState.tool_active = false
        }

        function test_hint_without_spots_count_and_list_with_them() {
            const panel = spot_panel()
            verify(loaded(panel, "hint_slot") !== null)
            compare(loaded(panel, "hint_slot").text, "Click to remove a spot, drag to size it.")
            compare(loaded(panel, "spot_count_slot"), null)
            compare(loaded(panel, "spot_list_slot"), null)
            compare(in_spot("remove_all_button").enabled, false)

            HealState.spots.set_rows(test.spot_rows(3))
            HealState.has_spots = true
            compare(loaded(panel, "hint_slot"), null)
            compare(loaded(panel, "spot_count_slot").text, "3 / 25")
            verify(loaded(panel, "spot_list_slot") !== null)
            compare(in_spot("remove_all_button").enabled, true)
            HealState.max_spots = 30
            compare(loaded(panel, "spot_count_slot").text, "3 / 30")
            // The column gives the panel the height it asks for at its width.
            compare(find(column, "spot_panel_slot").height, panel.height_hints(276).preferred)
            const buttons = in_spot("button_row")
            compare(buttons.y + buttons.height + 4, panel.height)

            HealState.spots.set_rows([])
            verify(loaded(panel, "hint_slot") !== null)
            compare(loaded(panel, "spot_count_slot"), null)
        }

        function test_the_list_stops_at_204_px() {
            HealState.spots.set_rows(test.spot_rows(20))
            const list = find(spot_panel(), "spot_list_slot")
            compare(list.height, 204)
            compare(in_spot("button_row").y, list.y + 204 + 14)
        }

        function test_clone_writes_the_mode_before_the_callback() {
            const choice = in_spot("mode_choice")
            compare(choice.height, 28)
            mouseClick(choice, choice.width * 3 / 4, 14)
            compare(HealState.mode, 1)
            compare(Calls.calls(), ["HealState.settings_changed() mode=1 size=1 feather=50 opacity=100"])
        }

        function test_one_apply_per_change_of_each_slider() {
            wait(50)
            compare(Calls.calls(), [], "creating the panel applies nothing")
            HealState.size = 2.5
            tryVerify(() => Calls.calls().length === 1)
            HealState.size = 2.5
            HealState.feather = 50
            wait(50)
            compare(Calls.calls().length, 1, "an equal value applies nothing")
            HealState.size = 3
            HealState.feather = 20
            HealState.opacity = 70
            tryVerify(() => Calls.calls().length === 4)
            wait(50)
            compare(Calls.calls().length, 4)
            compare(Calls.calls()[3], "HealState.settings_changed() mode=0 size=3 feather=20 opacity=70")
            compare(in_spot("size_slider").value, 3)
        }

        function test_a_slider_move_writes_the_member() {
            const slider = in_spot("opacity_slider")
            slider.value = 40
            compare(HealState.opacity, 40)
            tryVerify(() => Calls.calls().length === 1)
        }

        function test_remove_all_and_done() {
            HealState.spots.set_rows(test.spot_rows(1))
            HealState.has_spots = true
            mouseClick(in_spot("remove_all_button"))
            mouseClick(in_spot("done_button"))
            compare(Calls.calls(), ["HealState.clear_spots()", "HealState.done()"])
        }
    }
}
