import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas

// The crop box over the photo: its shade, frame, guide lines, handles and rotate knob, and what
// they report to CropState.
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
        name: "CropOverlay"
        when: windowShown

        function init() {
            Calls.start_canvas()
            view.photo_state = 3
            view.photo_editable = true
            CropState.tool_open = true
            CropState.crop_set = false
            CropState.straightening = false
            CropState.straighten = 0
            CropState.box_x = 200
            CropState.box_y = 150
            CropState.box_width = 600
            CropState.box_height = 400
            Calls.clear()
        }

        function cleanup() {
            CropState.tool_open = false
        }

        function overlay() { return findChild(view, "crop_overlay_place").item }
        function crop_calls() { return Calls.calls().filter(c => c.startsWith("CropState")) }

        function test_nothing_without_tool_or_crop() {
            CropState.tool_open = false
            verify(findChild(view, "crop_overlay_place").item === null)
        }

        function test_shade_frame_and_handles_while_open() {
            const shade = findChild(overlay(), "crop_shade_place").item
            compare(String(findChild(shade, "crop_shade_top").color), "#a8000000")
            compare(findChild(shade, "crop_shade_top").height, 150)
            compare(findChild(shade, "crop_shade_right").x, 800)
            compare(findChild(shade, "crop_shade_right").width, 200)
            compare(findChild(shade, "crop_shade_left").height, 400)
            const frame = findChild(overlay(), "crop_frame_place").item
            compare(frame.x, 200)
            compare(frame.width, 600)
            compare(String(frame.border.color), "#d0ffffff")
            compare(findChild(frame, "grid_columns").count, 2)
            compare(findChild(frame, "grid_columns").itemAt(1).x, 400)
            compare(String(findChild(frame, "grid_rows").itemAt(0).color), "#50ffffff")
            const handles = findChild(overlay(), "crop_handles")
            compare(handles.count, 8)
            compare(handles.itemAt(4).x, 784)
            compare(handles.itemAt(4).y, 534)
            compare(findChild(handles.itemAt(1), "handle_marks").count, 1)
            compare(findChild(handles.itemAt(0), "handle_marks").count, 2)
            const knob = findChild(overlay(), "crop_knob_place").item
            compare(knob.x, 484)
            compare(knob.y, 100)
        }

        function test_box_past_the_edges_leaves_no_negative_band() {
            CropState.box_x = -50
            CropState.box_y = -20
            CropState.box_width = 1100
            CropState.box_height = 760
            const shade = findChild(overlay(), "crop_shade_place").item
            compare(findChild(shade, "crop_shade_top").height, 0)
            compare(findChild(shade, "crop_shade_bottom").height, 0)
            compare(findChild(shade, "crop_shade_left").width, 0)
            compare(findChild(shade, "crop_shade_right").width, 0)
        }

        function test_closed_and_cropped_shades_opaque_and_lets_the_canvas_pan() {
            CropState.tool_open = false
            CropState.crop_set = true
            const shade = findChild(overlay(), "crop_shade_place").item
            compare(String(findChild(shade, "crop_shade_bottom").color), "#0a0a09")
            verify(findChild(overlay(), "crop_frame_place").item === null)
            compare(findChild(overlay(), "crop_handles").count, 0)
            verify(findChild(overlay(), "crop_knob_place").item === null)
            mousePress(view, 500, 300)
            mouseMove(view, 510, 305, -1, Qt.LeftButton)
            mouseRelease(view, 510, 305)
            compare(Calls.calls(), ["EditorState.pan(10, 5)"])
        }

        function test_box_drag_reports_handle_8_in_canvas_pixels() {
            mousePress(view, 500, 300)
            mouseMove(view, 520, 310, -1, Qt.LeftButton)
            mouseMove(view, 530, 330, -1, Qt.LeftButton)
            mouseRelease(view, 530, 330)
            compare(Calls.calls(), ["CropState.drag_handle(8, 500, 0, 300)", "CropState.drag_handle(8, 520, 1, 310)",
                                    "CropState.drag_handle(8, 530, 1, 330)", "CropState.drag_handle(8, 530, 2, 330)"])
        }

        function test_handle_drag() {
            // The bottom-right corner sits at (800, 550).
            mousePress(view, 803, 548)
            mouseMove(view, 850, 600, -1, Qt.LeftButton)
            mouseRelease(view, 850, 600)
            compare(Calls.calls(), ["CropState.drag_handle(4, 803, 0, 548)", "CropState.drag_handle(4, 850, 1, 600)",
                                    "CropState.drag_handle(4, 850, 2, 600)"])
        }

        function test_right_press_on_handle_knob_and_box_reports_nothing() {
            for (const at of [[803, 548], [500, 116], [500, 300]]) {
                mousePress(view, at[0], at[1], Qt.RightButton)
                mouseMove(view, at[0] + 10, at[1] + 10, -1, Qt.RightButton)
                mouseRelease(view, at[0] + 10, at[1] + 10, Qt.RightButton)
            }
            compare(Calls.calls(), [])
            verify(!CropState.straightening)
        }

        function test_knob_press_straightens_with_the_fine_grid() {
            const frame = findChild(overlay(), "crop_frame_place").item
            const knob = findChild(overlay(), "crop_knob_place").item
            const disc = findChild(knob, "knob_disc")
            compare(String(disc.color), "#ffffff")
            verify(findChild(knob, "angle_label_place").item === null)
            CropState.straighten = -2.54
            mousePress(view, 500, 116)  // the knob's centre, 34 above the box
            verify(CropState.straightening)
            compare(findChild(frame, "grid_columns").count, 11)
            compare(findChild(frame, "grid_columns").itemAt(0).x, 50)
            compare(String(findChild(frame, "grid_rows").itemAt(0).color), "#38ffffff")
            compare(String(disc.color), String(PlatformState.accent))
            const label = findChild(knob, "angle_label_place").item
            compare(findChild(label, "angle_text").text, "-2.5\u00b0")
            compare(label.width, findChild(label, "angle_text").implicitWidth + 14)
            mouseMove(view, 540, 120, -1, Qt.LeftButton)
            mouseRelease(view, 540, 120)
            verify(!CropState.straightening)
            compare(findChild(frame, "grid_columns").count, 2)
            compare(Calls.calls(), ["CropState.drag_crop(500, 0, 116)", "CropState.drag_crop(540, 1, 120)",
                                    "CropState.drag_crop(540, 2, 120)"])
        }

        function test_closing_the_tool_while_straightening_clears_the_flag() {
            mousePress(view, 500, 116)
            verify(CropState.straightening)
            CropState.tool_open = false
            verify(!CropState.straightening)
            mouseRelease(view, 500, 116)
        }

        function test_wheel_over_the_box_is_forwarded_with_the_pan_decision() {
            mouseWheel(view, 500, 300, 0, 120)
            mouseWheel(view, 500, 300, 0, 120, Qt.NoButton, Qt.ShiftModifier)
            mouseWheel(view, 500, 300, 0, -120, Qt.NoButton, Qt.ShiftModifier | Qt.ControlModifier)
            compare(Calls.calls(), ["CropState.scroll(0, 120, 500, 300, 0)", "CropState.scroll(0, 120, 500, 300, 1)",
                                    "CropState.scroll(0, -120, 500, 300, 1)"])
        }
    }
}
