import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas

// The drawings over the photo and the pointer input that reaches the tools: the mask tool's
// guides, brush ring and handles, the spot rings, the picker swatch and the rendered photo.
Item {
    id: test
    width: 1000
    height: 700

    EditorView {
        id: view
        width: 1000
        height: 700
        reports_size: false
    }

    TestCase {
        name: "CanvasOverlays"
        when: windowShown

        function init() {
            Calls.start_canvas()
            view.photo_state = 3
            view.photo_editable = true
            view.large_handles = false
            AutoAdjustState.picking = false
            HealState.tool_active = false
            HealState.selected_spot = -1
            HealState.selected_part = 0
            HealState.highlighted_spot = -1
            HealState.markers.set_rows([])
            HealState.arrows = ""
            HealState.brush_radius = 20
            MasksState.brush_mode = false
            MasksState.mask_selected = false
            MasksState.brush_erase = false
            MasksState.brush_tool_kind = 0
            MasksState.stroke_kind = 0
            EditorState.key_held = false
            MasksState.brush_view_size = 50
            MasksState.brush_hardness = 50
            MasksState.guides = ""
            MasksState.handles.set_rows([])
            EditorState.picked_color = Qt.rgba(0, 0, 0, 0)
            EditorState.viewport_image_width = 0
            EditorState.viewport_image_height = 0
            EditorState.image_origin_x = 0
            EditorState.view_offset_x = 0
            CropState.tool_open = false
            CropState.crop_set = false
            mouseMove(view, 999, 699)
            Calls.clear()
        }

        function pointer_layer() { return findChild(view, "pointer_layer_place").item }
        function mask_overlay() { return findChild(pointer_layer(), "mask_overlay") }
        function calls_to(prefix) { return Calls.calls().filter(c => c.startsWith(prefix)) }

        function test_guides_drawn_twice_while_set() {
            const overlay = mask_overlay()
            verify(findChild(overlay, "guide_shadow_place").item === null)
            MasksState.guides = "M 0 100 L 1000 100"
            const shadow = findChild(overlay, "guide_shadow_place").item
            const line = findChild(overlay, "guide_line_place").item
            verify(shadow !== null && line !== null)
            compare(shadow.width, 1000)
            compare(shadow.stroke_width, 3)
            compare(line.stroke_width, 1)
            compare(String(line.stroke), "#c0ffffff")
            MasksState.guides = ""
            verify(findChild(overlay, "guide_line_place").item === null)
        }

        function test_brush_ring_follows_the_pointer_with_its_dots() {
            MasksState.mask_selected = true
            MasksState.brush_mode = true
            const place = findChild(mask_overlay(), "brush_ring_place")
            mouseMove(view, 300, 200)
            const ring = place.item
            verify(ring !== null)
            compare(ring.x, 250)
            compare(ring.y, 150)
            compare(ring.width, 100)
            compare(String(ring.border.color), "#d0ffffff")
            // Hardness 50 of radius 50: a circle of 25, floor(22.4) = 22 dots.
            compare(findChild(ring, "hardness_dots").count, 22)
            MasksState.brush_hardness = 97
            compare(findChild(ring, "hardness_dots").count, 0)
            MasksState.brush_hardness = 7  // a circle of 3.5 px
            compare(findChild(ring, "hardness_dots").count, 0)
            // A brush mask's ring shows its Paint / Erase choice, flipped while the erase key is
            // held; another mask's ring shows whether its subtracting strokes are painted.
            MasksState.brush_tool_kind = 2
            MasksState.brush_erase = true
            compare(String(ring.border.color), String(PlatformState.red_light))
            EditorState.key_held = true
            compare(String(ring.border.color), "#d0ffffff")
            MasksState.brush_erase = false
            compare(String(ring.border.color), String(PlatformState.red_light))
            EditorState.key_held = false
            MasksState.brush_tool_kind = 0
            MasksState.stroke_kind = 2
            compare(String(ring.border.color), String(PlatformState.red_light))
            MasksState.stroke_kind = 1
            compare(String(ring.border.color), "#d0ffffff")
            compare(Calls.calls().filter(c => !c.startsWith("EditorState.sample")), [])
        }

        function test_handles_hidden_while_brushing() {
            MasksState.handles.set_rows([{ id: 0, x: 100, y: 100 }, { id: 1, x: 300, y: 120 }])
            const overlay = mask_overlay()
            compare(findChild(overlay, "mask_handles").count, 2)
            MasksState.mask_selected = true
            MasksState.brush_mode = true
            verify(findChild(overlay, "handle_layer_place").item === null)
        }

        function test_handle_colours_and_sizes() {
            MasksState.handles.set_rows([{ id: 2, x: 300, y: 120 }, { id: 0, x: 100, y: 100 }])
            const handles = findChild(mask_overlay(), "mask_handles")
            const main = handles.itemAt(1)
            const other = handles.itemAt(0)
            compare(String(findChild(main, "handle_disc").color), String(PlatformState.accent))
            compare(String(findChild(main, "handle_disc").border.color), "#ffffff")
            compare(String(findChild(other, "handle_disc").color), "#ffffff")
            compare(String(findChild(other, "handle_disc").border.color), "#99000000")
            compare(main.width, 22)
            compare(main.x, 89)
            view.large_handles = true
            compare(main.width, 36)
            compare(main.x + main.width / 2, 100)
            compare(findChild(main, "handle_disc").width, 12)
        }

        // Panning moves every handle and a drag moves a spot: the rows change in place and the
        // drawings follow.
        function test_handles_and_spots_follow_rows_changed_in_place() {
            MasksState.handles.set_rows([{ id: 0, x: 100, y: 100 }, { id: 1, x: 300, y: 120 }])
            const handles = findChild(mask_overlay(), "mask_handles")
            const first = handles.itemAt(0)
            MasksState.handles.set_rows([{ id: 0, x: 140, y: 90 }, { id: 1, x: 300, y: 120 }])
            compare(handles.itemAt(0), first)
            compare(first.x + first.width / 2, 140)
            compare(first.y + first.height / 2, 90)

            HealState.tool_active = true
            HealState.markers.set_rows(spot_rows())
            const pairs = findChild(findChild(pointer_layer(), "spot_overlay_place").item, "spot_pairs")
            const moved = spot_rows()
            moved[0].x = 340
            HealState.markers.set_rows(moved)
            compare(findChild(pairs.itemAt(0), "spot_ring").x, 320)
            HealState.tool_active = false
        }

        function test_handle_hover_grows_the_disc_and_sends_nothing() {
            MasksState.handles.set_rows([{ id: 0, x: 100, y: 100 }])
            const handle = findChild(mask_overlay(), "mask_handles").itemAt(0)
            const disc = findChild(handle, "handle_disc")
            mouseMove(view, 100, 100)
            verify(disc.width < 14)  // animated
            tryCompare(disc, "width", 14)
            compare(disc.x, 4)
            compare(calls_to("MasksState"), [])
        }

        function test_handle_press_release_without_move_gives_two_phases() {
            MasksState.handles.set_rows([{ id: 3, x: 100, y: 100 }])
            mousePress(view, 103, 98)
            mouseRelease(view, 103, 98)
            compare(calls_to("MasksState"), ["MasksState.drag_handle(3, 103, 0, 98)", "MasksState.drag_handle(3, 103, 2, 98)"])
            compare(calls_to("EditorState.pan"), [])
        }

        function test_handle_drag_reports_canvas_positions_any_button() {
            MasksState.handles.set_rows([{ id: 1, x: 100, y: 100 }])
            mousePress(view, 100, 100, Qt.RightButton)
            mouseMove(view, 120, 110, -1, Qt.RightButton)
            mouseRelease(view, 120, 110, Qt.RightButton)
            compare(calls_to("MasksState"), ["MasksState.drag_handle(1, 100, 0, 100)", "MasksState.drag_handle(1, 120, 1, 110)",
                                             "MasksState.drag_handle(1, 120, 2, 110)"])
        }

        function test_mask_tool_left_stroke_right_drag_nothing() {
            MasksState.mask_selected = true
            mousePress(view, 400, 300)
            mouseMove(view, 410, 305, -1, Qt.LeftButton)
            mouseRelease(view, 410, 305)
            compare(calls_to("MasksState"), ["MasksState.gesture(400, 0, 300)", "MasksState.gesture(410, 1, 305)",
                                             "MasksState.gesture(410, 2, 305)"])
            Calls.clear()
            mousePress(view, 400, 300, Qt.RightButton)
            mouseMove(view, 410, 305, -1, Qt.RightButton)
            mouseRelease(view, 410, 305, Qt.RightButton)
            compare(Calls.calls(), [])
        }

        function spot_rows() {
            return [{ radius: 20, source_x: 100, source_y: 100, x: 300, y: 150, selected: false },
                    { radius: 30, source_x: 500, source_y: 400, x: 700, y: 450, selected: true }]
        }

        function test_spot_rings_and_highlights() {
            HealState.tool_active = true
            HealState.markers.set_rows(spot_rows())
            const overlay = findChild(pointer_layer(), "spot_overlay_place").item
            const pairs = findChild(overlay, "spot_pairs")
            compare(pairs.count, 2)
            const plain_source = findChild(pairs.itemAt(0), "source_ring")
            const plain_spot = findChild(pairs.itemAt(0), "spot_ring")
            compare(plain_spot.x, 280)
            compare(plain_spot.width, 40)
            compare(plain_spot.border.width, 2)
            compare(plain_source.border.width, 1)
            compare(String(plain_source.border.color), "#70ffffff")
            const chosen_spot = findChild(pairs.itemAt(1), "spot_ring")
            compare(chosen_spot.border.width, 3)
            compare(String(chosen_spot.border.color), String(PlatformState.accent))
            compare(findChild(pairs.itemAt(1), "source_ring").color.a, 0)  // a source never fills

            HealState.selected_spot = 0
            HealState.selected_part = 2  // the source of spot 0
            compare(plain_source.border.width, 1.5)
            compare(String(plain_source.border.color), "#e0ffffff")
            compare(plain_spot.border.width, 2)
            HealState.selected_part = 1
            compare(plain_spot.border.width, 2.5)
            compare(plain_source.border.width, 1)
            HealState.selected_part = 0
            HealState.highlighted_spot = 0  // from the spot list: both rings
            compare(plain_spot.border.width, 2.5)
            compare(plain_source.border.width, 1.5)
            HealState.highlighted_spot = 5  // past the end: nothing
            compare(plain_spot.border.width, 2)
        }

        function test_spot_arrows_and_brush_ring() {
            HealState.tool_active = true
            const overlay = findChild(pointer_layer(), "spot_overlay_place").item
            verify(findChild(overlay, "spot_arrows_place").item === null)
            HealState.arrows = "M 128 100 L 280 150 M 280 150 L 272 146 L 272 154 Z "
            verify(findChild(overlay, "spot_arrows_place").item !== null)
            const brush = findChild(overlay, "spot_brush_place")
            mouseMove(view, 500, 300)
            verify(brush.item !== null)
            compare(brush.item.x, 480)
            verify(findChild(brush.item, "crosshair_across").visible)
            compare(calls_to("HealState"), ["HealState.pointer_hover(500, 300)"])
            HealState.selected_part = 1
            verify(brush.item === null)
            HealState.selected_part = 0
            mousePress(view, 500, 300)
            verify(brush.item === null)  // hidden while a button is held
            mouseRelease(view, 500, 300)
        }

        function test_right_drag_in_spot_mode_sends_nothing_to_the_tool() {
            HealState.tool_active = true
            mousePress(view, 500, 300, Qt.RightButton)
            mouseMove(view, 520, 310, -1, Qt.RightButton)
            mouseRelease(view, 520, 310, Qt.RightButton)
            compare(calls_to("HealState.add_spot"), [])
            compare(calls_to("EditorState.pan"), [])
            mousePress(view, 500, 300)
            mouseRelease(view, 500, 300)
            compare(calls_to("HealState.add_spot"), ["HealState.add_spot(500, 0, 300)", "HealState.add_spot(500, 2, 300)"])
        }

        function test_picker_swatch_and_calls() {
            AutoAdjustState.picking = true
            const place = findChild(pointer_layer(), "picker_swatch_place")
            mouseMove(view, 100, 100)
            verify(place.item === null)  // no sample yet
            EditorState.picked_color = "#336699"
            verify(place.item !== null)
            compare(place.item.x, 114)
            compare(place.item.y, 42)
            mouseMove(view, 980, 20)
            compare(place.item.x, 980 - 14 - 44)
            compare(place.item.y, 34)
            view.large_handles = true
            compare(place.item.y, 56)
            compare(String(findChild(place.item, "swatch_disc").color), "#336699")
            mousePress(view, 980, 20, Qt.RightButton)
            mouseRelease(view, 980, 20, Qt.RightButton)
            mousePress(view, 980, 20)
            mouseRelease(view, 980, 20)
            compare(Calls.calls().filter(c => !c.startsWith("EditorState.sample_at(980, 20)")),
                    ["EditorState.sample_at(100, 100)", "EditorState.pick_at(980, 20)"])
            EditorState.picked_color = Qt.rgba(0, 0, 0, 0)
            verify(place.item === null)
        }

        function test_touch_double_tap_zooms_once() {
            const touch = touchEvent(view)
            touch.press(0, view, 600, 400).commit()
            touch.release(0, view, 600, 400).commit()
            wait(50)
            touch.press(0, view, 610, 405).commit()
            touch.release(0, view, 610, 405).commit()
            compare(calls_to("EditorState.zoom_toggle_at"), ["EditorState.zoom_toggle_at(610, 405)"])
        }

        function test_viewport_image_size_place_and_drag() {
            const element = findChild(view, "viewport_element")
            compare(element.width, 0)
            compare(element.height, 0)
            const shadow = findChild(element, "viewport_shadow")
            verify(!shadow.visible)
            EditorState.viewport_image_width = 1000
            EditorState.viewport_image_height = 700
            verify(!shadow.visible)  // filling the canvas: nothing around it to shade
            EditorState.viewport_image_width = 800
            EditorState.viewport_image_height = 500
            verify(shadow.visible)
            compare(element.width, 800)
            compare(element.x, 100)
            compare(element.y, 100)
            EditorState.image_origin_x = 20
            EditorState.view_offset_x = -5
            compare(element.x, 115)
            // The pointer layer lies over the ready photo; over a preview the photo takes left drags.
            view.photo_state = 2
            const touch = findChild(element, "viewport_touch")
            verify(touch.enabled)
            mousePress(touch, 10, 10, Qt.RightButton)
            mouseRelease(touch, 10, 10, Qt.RightButton)
            mousePress(touch, 10, 10)
            mouseMove(touch, 30, 15, -1, Qt.LeftButton)
            mouseRelease(touch, 30, 15)
            compare(calls_to("EditorState.pan_gesture"), ["EditorState.pan_gesture(10, 0, 10)", "EditorState.pan_gesture(30, 1, 15)",
                                                          "EditorState.pan_gesture(30, 2, 15)"])
        }
    }
}
