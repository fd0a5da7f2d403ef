import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 400
    height: 300

    AddMaskTileRow { id: row; x: 6; y: 10; width: 284 }
    BrushModeButton { id: add_brush; x: 10; y: 100; width: 120; height: 24; label: "+ Brush"; mode: 1 }
    BrushModeButton { id: subtract_brush; x: 140; y: 100; width: 120; height: 24; label: "\u2212 Brush"; mode: 2 }
    MaskThumbnail { id: empty_thumbnail; x: 10; y: 150; width: 36; height: 24 }
    MaskThumbnail {
        id: wide_thumbnail
        x: 60
        y: 150
        width: 36
        height: 24
        image: Calls.solid_image(100, 20, "red")
    }

    TestCase {
        name: "MaskControls"
        when: windowShown

        function init() {
            Calls.start_develop_controls()
            MasksState.show_subject_masks = false
            MasksState.add_entry_enabled = true
            MasksState.selected_layer = -1
            mouseMove(test, 390, 290)
        }

        function tile(name) {
            const found = findChild(row, name)
            return found && found.item !== undefined ? found.item : found
        }

        function x_of(t) { return t.mapToItem(row, 0, 0).x }

        function test_three_drawn_tiles_after_start() {
            compare(row.height, 54)
            compare(row.min_width, 136)
            verify(tile("subject_tile") === null)
            verify(tile("background_tile") === null)
            const brush = tile("brush_tile"), linear = tile("linear_tile"), radial = tile("radial_tile")
            verify(brush.x < linear.x && linear.x < radial.x)
            compare(brush.x, 3)
            compare(brush.y, 3)
            compare(brush.height, 48)
            fuzzyCompare(radial.x + radial.width, 281, 1e-6)
            // A wider row gives every tile the same share.
            fuzzyCompare(brush.width, linear.width, 1e-6)
            fuzzyCompare(linear.width, radial.width, 1e-6)
            compare(findChild(brush, "title").text, "Brush")
        }

        function test_subject_tiles_come_and_go() {
            MasksState.show_subject_masks = true
            compare(row.min_width, 224)
            const subject = tile("subject_tile"), background = tile("background_tile")
            verify(subject !== null && background !== null)
            compare(x_of(subject), 3)
            compare(subject.mapToItem(row, 0, 0).y, 3)
            verify(x_of(subject) < x_of(background) && x_of(background) < x_of(tile("brush_tile")))
            compare(findChild(subject, "title").text, "Subject")
            compare(findChild(background, "title").text, "Background")
            MasksState.show_subject_masks = false
            verify(tile("subject_tile") === null)
            compare(row.min_width, 136)
            compare(tile("brush_tile").x, 3)
        }

        function test_each_tile_adds_its_kind() {
            MasksState.show_subject_masks = true
            for (const name of ["linear_tile", "radial_tile", "brush_tile", "subject_tile", "background_tile"])
                mouseClick(tile(name))
            compare(Calls.calls(), ["MasksState.add_mask(0)", "MasksState.add_mask(1)", "MasksState.add_mask(2)",
                                    "MasksState.add_mask(3)", "MasksState.add_mask(4)"])
        }

        function test_dimmed_tiles_send_nothing() {
            MasksState.add_entry_enabled = false
            const linear = tile("linear_tile")
            mouseMove(linear, 20, 20)
            mouseClick(linear)
            compare(Calls.calls(), [])
            compare(linear.children[0].opacity, 0.4)
            compare(findChild(linear, "face").color.a, 0)
            compare(findChild(linear, "icon").color, Qt.color("#b6b3a8"))
            compare(findChild(linear, "title").color, Qt.color("#858277"))
        }

        function test_hover_and_press_feedback() {
            const radial = tile("radial_tile")
            mouseMove(radial, 20, 20)
            tryCompare(findChild(radial, "face"), "color", Qt.color("#22221e"))
            compare(findChild(radial, "icon").color, Qt.color("#eeece6"))
            compare(findChild(radial, "title").color, Qt.color("#b6b3a8"))
            mousePress(radial, 20, 20)
            tryCompare(findChild(radial, "face"), "color", Qt.color("#2a2a25"))
            // Released outside the tile: nothing is added.
            mouseMove(test, 390, 290)
            mouseRelease(test, 390, 290)
            compare(Calls.calls(), [])
        }

        function test_brush_mode_buttons_reselect_with_their_mode() {
            mouseClick(add_brush)
            MasksState.selected_layer = 3
            mouseClick(subtract_brush)
            compare(Calls.calls(), ["MasksState.select_layer(-1, 1)", "MasksState.select_layer(3, 2)"])
        }

        function test_brush_mode_button_face() {
            const label = findChild(add_brush, "label")
            compare(add_brush.color.a, 0)
            compare(label.color, Qt.color("#b6b3a8"))
            mouseMove(add_brush, 30, 12)
            compare(add_brush.color, Qt.color("#22221e"))
            compare(label.color, Qt.color("#eeece6"))
            mousePress(add_brush, 30, 12)
            compare(add_brush.color, Qt.color("#2a2a25"))
            compare(label.color, Qt.color("#eeece6"))
            mouseRelease(add_brush, 30, 12)
            mouseMove(test, 390, 290)
            compare(add_brush.color.a, 0)
            // Centred by measure, not by byte count.
            const minus = findChild(subtract_brush, "label")
            fuzzyCompare(minus.x, (120 - minus.implicitWidth) / 2, 1e-6)
            compare(minus.text.length, 7)
        }

        function test_thumbnail_hints_and_fit() {
            compare(empty_thumbnail.implicitWidth, 0)
            compare(empty_thumbnail.implicitHeight, 0)
            compare(findChild(empty_thumbnail, "frame").color, Qt.color("#000000"))
            compare(findChild(empty_thumbnail, "border").border.color, Qt.color("#3a3a33"))
            const picture = findChild(wide_thumbnail, "picture")
            compare(picture.natural_width, 100)
            compare(wide_thumbnail.implicitWidth, 100)
            fuzzyCompare(wide_thumbnail.implicitHeight, 6.8, 1e-6)
            compare(picture.drawn_rect().width, 34)
            fuzzyCompare(picture.drawn_rect().height, 6.8, 1e-6)
            // The picture is still there once the binding that made it is long done.
            wait(50)
            compare(picture.natural_width, 100)
        }
    }
}
