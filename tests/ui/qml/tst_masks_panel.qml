import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Masks

Item {
    id: test
    width: 1400
    height: 900

    // Counts the wheel turns that get past whatever lies over it.
    MouseArea {
        id: beneath
        anchors.fill: parent
        property int wheels: 0
        onWheel: wheel => { wheels += 1; wheel.accepted = true }
    }

    EditorView {
        id: view
        width: 1400
        height: 900
        reports_size: false
    }

    // A panel on its own over the wheel counter, nothing of the canvas between them.
    Component {
        id: lone_panel
        MasksPanel { view_width: 1400; view_height: 900 }
    }

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findChild(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    function panel() {
        const place = findChild(view, "masks_place")
        return place ? place.item : null
    }

    // Three masks, newest first: a radial, a linear with both kinds of strokes, a brush mask.
    function three_masks(selected, part) {
        const rows = [
            { name: "Radial 1", thumbnail: "", index: 0, kind: 1, part: 0, busy: false, group_end: false, invert: false, visible: true },
            { name: "Linear 1", thumbnail: "", index: 1, kind: 0, part: 0, busy: false, group_end: false, invert: false, visible: true }
        ]
        if (selected === 1) {
            rows.push({ name: "Brush", thumbnail: "", index: 1, kind: 0, part: 1, busy: false, group_end: false, invert: false, visible: true })
            rows.push({ name: "Brush", thumbnail: "", index: 1, kind: 0, part: 2, busy: false, group_end: true, invert: false, visible: true })
        }
        rows.push({ name: "Brush 1", thumbnail: "", index: 2, kind: 2, part: 0, busy: false, group_end: false, invert: false, visible: true })
        MasksState.rows.set_rows(rows)
        MasksState.mask_count = 3
        MasksState.selected_layer = selected
        MasksState.stroke_kind = part
        MasksState.brush_tool_kind = selected === 1 ? 0 : selected === 2 ? 2 : 1
    }

    TestCase {
        name: "MasksPanel"
        when: windowShown

        function init() {
            Calls.start_masks()
            view.photo_state = 3
            view.photo_editable = true
            view.develop_panel_width = 0
            view.bottom_band_height = 0
            view.tall_rows = false
            view.height = 900
            view.visible = true
            CropState.tool_open = false
            MasksState.rows.set_rows([])
            MasksState.mask_count = 0
            MasksState.selected_layer = -1
            MasksState.stroke_kind = 0
            MasksState.brush_tool_kind = 0
            MasksState.selected_is_brush = false
            MasksState.mask_mode = true
            MasksState.add_entry_enabled = true
            MasksState.show_subject_masks = false
            MasksState.brush_erase = false
            MasksState.photo_long_side = 0
            MasksState.feather = 50
            MasksState.tool_open = true
            beneath.wheels = 0
            // Off every row, so no row starts out hovered.
            mouseMove(test, 5, 5)
            Calls.clear()
        }

        function cleanup() {
            MasksState.tool_open = false
            MasksState.rows.set_rows([])
        }

        function child(name) { return test.findChild(test.panel(), name) }
        function row(i) { return child("mask_row_" + i) }
        function in_row(i, name) { return test.findChild(row(i), name) }
        function bar_item(name) { return test.findChild(test.findChild(view, "brush_bar"), name) }

        function settle() {
            const column = child("mask_column")
            if (column)
                waitForItemPolished(column)
        }

        function test_shown_only_in_mask_mode_with_tool_panels() {
            verify(test.panel() !== null)
            MasksState.mask_mode = false  // the overlay switch must not matter
            verify(test.panel() !== null)
            MasksState.tool_open = false
            verify(test.panel() === null)
            MasksState.tool_open = true
            CropState.tool_open = true
            verify(test.panel() === null)
            CropState.tool_open = false
            view.photo_editable = false
            verify(test.panel() === null)
        }

        function test_place_and_height() {
            const p = test.panel()
            compare(p.x, 1400 - 296)
            compare(p.y, 12)
            compare(p.width, 296)
            compare(p.height, 6 + 30 + 6 + 54 + 6)
            verify(child("mask_list") === null)
            view.develop_panel_width = 324
            compare(p.x, 1400 - 324 - 296)
            test.three_masks(-1, 0)
            settle()
            compare(p.height, 102 + 6 + 3 * 36 + 2 * 2)
            compare(child("mask_list_place").y, 102)
        }

        function test_short_view_caps_the_panel_and_the_list_scrolls() {
            view.height = 400
            const rows = []
            for (let i = 0; i < 12; ++i)
                rows.push({ name: "Mask " + i, thumbnail: "", index: i, kind: 0, part: 0, busy: false, group_end: false, invert: false, visible: true })
            MasksState.rows.set_rows(rows)
            MasksState.mask_count = 12
            settle()
            compare(test.panel().height, 400 - 12 - 140)
            const flick = child("mask_flickable")
            compare(flick.height, 248 - 102 - 6)
            verify(flick.contentHeight > flick.height)
        }

        function test_header() {
            compare(child("masks_title").text, "MASKS")
            compare(child("masks_title").color, "#b6b3a8")
            const overlay = child("overlay_button")
            compare(child("close_button").x + 30, 284)
            compare(overlay.x + overlay.width + 2, child("close_button").x)
        }

        function test_overlay_needs_a_selected_mask() {
            const overlay = child("overlay_button")
            verify(MasksState.mask_mode)
            verify(!overlay.enabled)
            compare(overlay.color, Qt.rgba(0, 0, 0, 0))
            compare(test.findChild(overlay, "icon").color, "#858277")
            mouseClick(overlay)
            compare(Calls.calls(), [])
            test.three_masks(0, 0)
            verify(overlay.enabled)
            tryCompare(overlay, "color", Qt.color("#22221e"))
            compare(test.findChild(overlay, "label").color, "#eeece6")
            mouseClick(overlay)
            mouseClick(child("close_button"))
            compare(Calls.calls(), ["MasksState.toggle_mask_mode()", "MasksState.close_tool()"])
        }

        function test_wheel_over_the_panel_is_consumed() {
            view.visible = false
            test.three_masks(-1, 0)
            const lone = createTemporaryObject(lone_panel, test)
            waitForItemPolished(test.findChild(lone, "mask_column"))
            for (const name of ["masks_title", "overlay_button", "close_button", "tile_row", "mask_row_0", "event_catcher"])
                mouseWheel(test.findChild(lone, name), 5, 5, 0, -120)
            compare(beneath.wheels, 0)
            mouseWheel(test, 20, 20, 0, -120)
            compare(beneath.wheels, 1)
            view.visible = true
        }

        function test_rows_data() {
            // selected, highlighted, is_last, frame height, strip under it
            return [
                { tag: "radial mask", i: 0, selected: false, is_last: false, height: 36, strip: false },
                { tag: "linear mask", i: 1, selected: false, is_last: false, height: 36, strip: false },
                { tag: "adding strokes", i: 2, selected: true, is_last: false, height: 28, strip: false },
                { tag: "erasing strokes", i: 3, selected: false, is_last: false, height: 28, strip: true },
                { tag: "brush mask", i: 4, selected: false, is_last: true, height: 36, strip: false }
            ]
        }

        function test_rows(data) {
            test.three_masks(1, 1)
            settle()
            const r = row(data.i)
            compare(r.selected, data.selected)
            compare(r.highlighted, data.selected)
            compare(r.is_last, data.is_last)
            compare(r.frame_height, data.height)
            compare(in_row(data.i, "brush_modes") !== null, data.strip)
            compare(r.height, data.height + (data.strip ? 32 : 0))
            view.tall_rows = true
            compare(r.frame_height, data.height + 8)
        }

        function test_rows_stack_newest_first_two_apart() {
            test.three_masks(1, 1)
            settle()
            compare(row(0).y, 0)
            compare(row(1).y, 38)
            compare(row(2).y, 76)
            compare(row(3).y, 106)
            compare(row(4).y, 106 + 28 + 4 + 28 + 2)
            compare(test.findChild(in_row(2, "strokes_bar"), "sign").text, "+")
            compare(test.findChild(in_row(3, "strokes_bar"), "sign").text, "\u2212")
        }

        function test_click_rule_data() {
            return [
                { tag: "unselected mask row selects it", selected: 1, part: 1, i: 0, call: "MasksState.select_layer(0, 0)" },
                { tag: "unselected strokes row selects it", selected: 1, part: 1, i: 3, call: "MasksState.select_layer(1, 2)" },
                { tag: "selected strokes row selects its mask", selected: 1, part: 1, i: 2, call: "MasksState.select_layer(1, 0)" },
                { tag: "selected mask row deselects", selected: 0, part: 0, i: 0, call: "MasksState.select_layer(-1, 0)" }
            ]
        }

        function test_click_rule(data) {
            test.three_masks(data.selected, data.part)
            settle()
            mouseClick(in_row(data.i, "row_frame"), 140, 10)
            compare(Calls.calls(), [data.call])
        }

        function test_selected_row_look() {
            test.three_masks(0, 0)
            settle()
            const frame = in_row(0, "row_frame")
            const accent = PlatformState.accent
            tryCompare(frame, "color", Qt.rgba(accent.r, accent.g, accent.b, 0x29 / 255))
            compare(frame.border.width, 1)
            compare(in_row(0, "name").font.weight, 600)
            compare(in_row(0, "kind_icon").color, PlatformState.accent_hover)
            compare(in_row(1, "name").font.weight, 400)
            compare(in_row(1, "kind_icon").color, "#858277")
            compare(in_row(1, "row_frame").border.width, 0)
            // The selected row's tools are out; the plain row shows only its eye, picture and name.
            verify(in_row(0, "invert_toggle") !== null)
            verify(in_row(0, "row_buttons") !== null)
            verify(in_row(1, "invert_toggle") === null)
            verify(in_row(1, "row_buttons") === null)
        }

        function test_looks_data() {
            return [
                { tag: "visible", change: {}, icon: "eye", tip: "Hide the mask's effect", colour: "#eeece6", opacity: 1, invert: false, spinner: false },
                { tag: "hidden", change: { visible: false }, icon: "eye-off", tip: "Show the mask's effect", colour: "#858277", opacity: 0.5, invert: false, spinner: false },
                { tag: "inverted", change: { invert: true }, icon: "eye", tip: "Hide the mask's effect", colour: "#eeece6", opacity: 1, invert: true, spinner: false },
                { tag: "busy", change: { busy: true }, icon: "eye", tip: "Hide the mask's effect", colour: "#eeece6", opacity: 1, invert: false, spinner: true }
            ]
        }

        function test_looks(data) {
            const r = Object.assign({ name: "Subject 1", thumbnail: "", index: 0, kind: 3, part: 0, busy: false, group_end: false, invert: false, visible: true }, data.change)
            MasksState.rows.set_rows([r])
            MasksState.mask_count = 1
            settle()
            const eye = in_row(0, "eye_button")
            verify(test.findChild(eye, "icon").source.toString().endsWith("/" + data.icon + ".svg"))
            compare(eye.tooltip, data.tip)
            compare(in_row(0, "name").color, data.colour)
            compare(in_row(0, "thumbnail_group").opacity, data.opacity)
            compare(in_row(0, "spinner_place").item !== null, data.spinner)
            const toggle = in_row(0, "invert_toggle")
            compare(toggle !== null, data.invert)
            if (toggle) {
                compare(toggle.invert_tooltip, "Inverted: select the rest again")
                tryCompare(toggle, "color", Qt.color("#22221e"))
                compare(test.findChild(toggle, "icon").color, "#eeece6")
            }
            verify(in_row(0, "kind_icon").source.toString().endsWith("/person-standing.svg"))
            // Without a thumbnail the black frame stays empty.
            const thumb = in_row(0, "thumbnail")
            compare(thumb.width, 36)
            compare(thumb.height, 24)
            compare(test.findChild(thumb, "frame").color, "#000000")
            compare(test.findChild(thumb, "picture").natural_width, 0)
        }

        function test_a_rows_picture_reaches_its_thumbnail() {
            MasksState.rows.set_rows([{ name: "Linear 1", thumbnail: Calls.solid_image(72, 48, "white"), index: 0, kind: 0,
                                        part: 0, busy: false, group_end: false, invert: false, visible: true }])
            MasksState.mask_count = 1
            settle()
            wait(50)
            const picture = test.findChild(in_row(0, "thumbnail"), "picture")
            compare(picture.natural_width, 72)
            compare(picture.natural_height, 48)
        }

        function test_row_buttons_data() {
            return [
                { tag: "first of three", count: 3, i: 0, up: false, down: true },
                { tag: "middle of three", count: 3, i: 1, up: true, down: true },
                { tag: "last of three", count: 3, i: 2, up: true, down: false },
                { tag: "only mask", count: 1, i: 0, up: false, down: false }
            ]
        }

        function test_row_buttons(data) {
            const rows = []
            for (let k = 0; k < data.count; ++k)
                rows.push({ name: "Mask " + k, thumbnail: "", index: k, kind: 0, part: 0, busy: false, group_end: false, invert: false, visible: true })
            MasksState.rows.set_rows(rows)
            MasksState.mask_count = data.count
            MasksState.selected_layer = data.i
            settle()
            const up = in_row(data.i, "move_up_button")
            const down = in_row(data.i, "move_down_button")
            const del = in_row(data.i, "delete_button")
            compare(up.enabled, data.up)
            compare(down.enabled, data.down)
            verify(del.enabled)
            compare(up.y, 3)
            mouseClick(up)
            mouseClick(down)
            mouseClick(del)
            const expected = []
            if (data.up) expected.push("MasksState.move_layer(" + data.i + ", -1)")
            if (data.down) expected.push("MasksState.move_layer(" + data.i + ", 1)")
            expected.push("MasksState.delete_layer(" + data.i + ")")
            compare(Calls.calls(), expected)
            if (!data.up)
                compare(test.findChild(up, "icon").color, "#858277")
        }

        function test_hover_brings_the_tools_and_buttons_keep_it() {
            test.three_masks(-1, 0)
            settle()
            mouseMove(in_row(1, "row_frame"), 150, 18)
            tryCompare(row(1), "highlighted", true)
            const del = in_row(1, "delete_button")
            verify(del !== null)
            mouseMove(del, 15, 15)
            verify(row(1).highlighted)
            mouseClick(in_row(1, "eye_button"))
            mouseClick(in_row(1, "invert_toggle"))
            compare(Calls.calls(), ["MasksState.toggle_first_switch(1)", "MasksState.toggle_second_switch(1)"])
            mouseMove(test, 10, 10)
            tryCompare(row(1), "highlighted", false)
            verify(in_row(1, "row_buttons") === null)
        }

        function test_strokes_bar() {
            test.three_masks(1, 1)
            settle()
            const sel = in_row(2, "strokes_bar")
            const other = in_row(3, "strokes_bar")
            compare(test.findChild(sel, "label").text, "Brush (adds)")
            compare(test.findChild(other, "label").text, "Brush (subtracts)")
            compare(test.findChild(sel, "sign").color, PlatformState.accent_hover)
            compare(test.findChild(sel, "brush_icon").color, PlatformState.accent_hover)
            compare(test.findChild(sel, "label").font.weight, 600)
            compare(test.findChild(other, "sign").color, "#b6b3a8")
            compare(test.findChild(other, "brush_icon").color, "#858277")
            compare(test.findChild(other, "label").font.weight, 400)
            // The trash button only on the highlighted row, hanging 1 px over the 28 px frame.
            const remove = test.findChild(sel, "remove_strokes_button")
            verify(test.findChild(other, "remove_strokes_button") === null)
            compare(test.findChild(sel, "remove_place").y, -1)
            compare(remove.tooltip, "Remove these strokes")
            mouseClick(remove)
            mouseMove(in_row(3, "row_frame"), 100, 14)
            tryCompare(row(3), "highlighted", true)
            mouseClick(test.findChild(other, "remove_strokes_button"))
            compare(Calls.calls(), ["MasksState.remove_part(1)", "MasksState.remove_part(2)"])
        }

        function test_brush_mode_strip() {
            // A linear mask selected without strokes: the strip hangs under its own row.
            const linear = { name: "Linear 1", thumbnail: "", index: 0, kind: 0, part: 0, busy: false, group_end: true, invert: false, visible: true }
            MasksState.rows.set_rows([linear])
            MasksState.mask_count = 1
            MasksState.selected_layer = 0
            settle()
            const place = in_row(0, "brush_modes_place")
            compare(place.y, 36 + 4)
            const add = in_row(0, "add_brush_button")
            const subtract = in_row(0, "subtract_brush_button")
            compare(add.label, "+ Brush")
            compare(subtract.label, "\u2212 Brush")
            compare(add.x, 44)
            compare(subtract.x, add.x + add.width + 6)
            compare(subtract.x + subtract.width, 284)
            compare(add.height, 24)
            mouseClick(add, 10, 10)
            compare(Calls.calls(), ["MasksState.select_layer(0, 1)"])
            // After "+ Brush" the logic lists the adding strokes, and the strip moves under them.
            MasksState.stroke_kind = 1
            MasksState.rows.set_rows([Object.assign({}, linear, { group_end: false }),
                                      Object.assign({}, linear, { name: "Brush", part: 1 })])
            settle()
            verify(in_row(0, "brush_modes") === null)
            compare(in_row(1, "brush_modes_place").y, 28 + 4)
            mouseClick(in_row(1, "subtract_brush_button"), 10, 10)
            compare(Calls.calls()[1], "MasksState.select_layer(0, 2)")
        }

        function test_context_menu_data() {
            return [
                { tag: "clone", can_add: true, inverted: false, entry: "clone_entry", call: "MasksState.duplicate_layer(1)" },
                { tag: "invert", can_add: true, inverted: false, entry: "invert_entry", call: "MasksState.toggle_second_switch(1)" },
                { tag: "don't invert", can_add: true, inverted: true, entry: "invert_entry", call: "MasksState.toggle_second_switch(1)" },
                { tag: "delete", can_add: true, inverted: false, entry: "delete_entry", call: "MasksState.delete_layer(1)" },
                { tag: "clone at sixteen masks", can_add: false, inverted: false, entry: "clone_entry", call: "" }
            ]
        }

        function test_context_menu(data) {
            test.three_masks(1, 1)
            MasksState.add_entry_enabled = data.can_add
            if (data.inverted) {
                const rows = MasksState.rows.values.slice()
                rows[1] = Object.assign({}, rows[1], { invert: true })
                MasksState.rows.set_rows(rows)
            }
            settle()
            const r = row(1)
            mousePress(in_row(1, "row_frame"), 150, 10, Qt.RightButton)
            mouseRelease(in_row(1, "row_frame"), 150, 10, Qt.RightButton)
            const menu = r.menu.open_popup
            verify(menu !== null)
            tryCompare(menu, "opened", true)
            const titles = ["clone_entry", "invert_entry", "delete_entry"].map(n => test.findChild(menu.contentItem, n).title)
            compare(titles, ["Clone mask", data.inverted ? "Don't invert" : "Invert", "Delete mask"])
            verify(test.findChild(menu.contentItem, "separator_entry").separator)
            compare(test.findChild(menu.contentItem, "clone_entry").enabled, data.can_add)
            // A right press never selects.
            compare(Calls.calls(), [])
            mouseClick(test.findChild(menu.contentItem, data.entry))
            compare(Calls.calls(), data.call === "" ? [] : [data.call])
            if (data.call !== "")
                tryCompare(r.menu, "open_popup", null)
            else
                r.menu.open_popup.close()
        }

        function test_context_menu_on_strokes_row_acts_on_its_mask_and_replaces_the_previous() {
            test.three_masks(1, 1)
            settle()
            const frame = in_row(3, "row_frame")
            mousePress(frame, 150, 10, Qt.RightButton)
            mouseRelease(frame, 150, 10, Qt.RightButton)
            const first = row(3).menu.open_popup
            tryCompare(first, "opened", true)
            row(3).menu.show(20, 5)
            const second = row(3).menu.open_popup
            verify(second !== first)
            verify(!first.opened)
            tryCompare(second, "opened", true)
            // The list refreshed while the menu is open (the mask moved down): the entry acts on
            // the row as it stands when chosen.
            const rows = MasksState.rows.values.map(r => Object.assign({}, r, { index: r.index === 1 ? 2 : r.index === 2 ? 1 : r.index }))
            MasksState.rows.set_rows(rows)
            mouseClick(test.findChild(second.contentItem, "delete_entry"))
            compare(Calls.calls(), ["MasksState.delete_layer(2)"])
        }

        function test_bar_items_data() {
            // kind, part, takes the brush → Paint/Erase, Size, Hardness, Flow, Clear, Feather
            return [
                { tag: "brush mask", kind: 2, part: 0, paintable: true, items: [true, true, true, true, true, false] },
                { tag: "radial mask part", kind: 1, part: 0, paintable: false, items: [false, false, false, false, false, true] },
                { tag: "radial strokes part", kind: 1, part: 1, paintable: true, items: [false, true, true, true, false, false] },
                { tag: "linear strokes part", kind: 0, part: 2, paintable: true, items: [false, true, true, true, false, false] },
                { tag: "linear mask part", kind: 0, part: 0, paintable: false, items: null }
            ]
        }

        function test_bar_items(data) {
            MasksState.selected_layer = 0
            MasksState.brush_tool_kind = data.kind
            MasksState.stroke_kind = data.part
            MasksState.selected_is_brush = data.paintable
            const slot = test.findChild(view, "brush_bar_slot")
            compare(slot.visible, data.items !== null)
            if (data.items === null)
                return
            const names = ["choice_place", "size_place", "hardness_place", "flow_place", "clear_place", "feather_place"]
            compare(names.map(n => bar_item(n).item !== null), data.items)
            const bar = test.findChild(view, "brush_bar")
            // Items go left to right from 14 in, 18 apart, and end 14 before the bar's edge.
            let next = 14
            let last = null
            for (const n of names) {
                const place = bar_item(n)
                if (!place.item)
                    continue
                compare(place.x, next, n)
                compare(place.y, 10, n)
                next = place.x + place.item.width + 18
                last = place
            }
            compare(last.x + last.item.width, bar.width - 14)
            verify(bar.height > 20)
            // No selection, or leaving mask mode, hides the bar.
            MasksState.selected_layer = -1
            verify(!slot.visible)
        }

        function test_bar_place_on_a_wide_canvas() {
            // A linear mask's strokes: Size, Hardness and Flow fit beside the histogram.
            MasksState.selected_layer = 0
            MasksState.brush_tool_kind = 0
            view.develop_panel_width = 324
            const bar = test.findChild(view, "brush_bar")
            compare(bar.width, 1400 - 324 - 568)
            compare(bar.x, (1400 - 324 - bar.width) / 2)
            compare(bar.y + bar.height, 900 - 66)
            // A brush mask's five items need more than those 508: the bar goes above the histogram.
            MasksState.brush_tool_kind = 2
            MasksState.selected_is_brush = true
            verify(bar.minimum_width > 1400 - 324 - 568)
            compare(bar.width, 600)
            compare(bar.x, (1400 - 324 - 600) / 2)
            const histogram = test.findChild(view, "histogram_frame")
            verify(histogram)
            verify(bar.y + bar.height <= histogram.mapToItem(view, 0, 0).y)
        }

        function test_paint_erase_survives_hide_and_show() {
            MasksState.selected_layer = 0
            MasksState.brush_tool_kind = 2
            MasksState.selected_is_brush = true
            const choice = bar_item("paint_erase_choice")
            compare(choice.current_index, 0)
            compare(choice.width, 130)
            compare(choice.height, 28)
            choice.selected(1)
            verify(MasksState.brush_erase)
            MasksState.brush_tool_kind = 0  // a linear mask's strokes: no choice
            verify(bar_item("paint_erase_choice") === null)
            verify(MasksState.brush_erase)
            MasksState.brush_tool_kind = 2
            compare(bar_item("paint_erase_choice").current_index, 1)
            bar_item("paint_erase_choice").selected(0)
            verify(!MasksState.brush_erase)
            MasksState.brush_erase = true
            compare(bar_item("paint_erase_choice").current_index, 1)
        }

        function test_size_in_pixels_and_clear() {
            MasksState.selected_layer = 0
            MasksState.brush_tool_kind = 2
            MasksState.selected_is_brush = true
            MasksState.brush_size = 40
            const size = bar_item("size_slider")
            compare(size.unit, "")
            compare(size.value_text, "")
            MasksState.photo_long_side = 6000
            compare(size.unit, "px")
            compare(size.value_text, "480 px")
            compare(size.format_value(40), "480")
            compare(size.parse_text("600"), 50)
            compare(size.parse_text("junk"), 0)
            size.value = 25
            compare(MasksState.brush_size, 25)
            mouseClick(bar_item("clear_button"))
            compare(Calls.calls(), ["MasksState.clear_layer_paint()"])
        }

        function test_feather_reports_after_a_move_not_after_a_write_back() {
            MasksState.selected_layer = 0
            MasksState.brush_tool_kind = 1
            MasksState.stroke_kind = 0
            const feather = bar_item("feather_slider")
            compare(feather.value, 50)
            MasksState.feather = 70  // the logic writing back
            compare(feather.value, 70)
            wait(0)
            compare(Calls.calls(), [])
            feather.value = 30
            compare(MasksState.feather, 30)
            // Deferred: nothing inside the write itself.
            compare(Calls.calls(), [])
            tryVerify(() => Calls.calls().length > 0)
            wait(0)
            compare(Calls.calls(), ["MasksState.adjustments_changed()"])
        }
    }
}
