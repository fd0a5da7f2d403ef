import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Export

Item {
    id: test
    width: 600
    height: 1000

    WatermarkOptions {
        id: options
        x: 10
        y: 10
        width: 392
        height: implicitHeight
    }

    Component {
        id: panel_component
        ExportOptionsPanel { width: 400; height: implicitHeight }
    }

    TestCase {
        name: "WatermarkOptions"
        when: windowShown

        function init() {
            SettingsState.watermark_kind = 0
            SettingsState.watermark_text = ""
            SettingsState.watermark_font = "Inter"
            SettingsState.watermark_bold = false
            SettingsState.watermark_vertical = false
            SettingsState.watermark_color = 0
            SettingsState.watermark_letter_spacing = 0
            SettingsState.watermark_graphic = ""
            SettingsState.watermark_anchor = 8
            SettingsState.watermark_size = 5
            SettingsState.watermark_inset = 3
            SettingsState.watermark_opacity = 80
            SettingsState.can_choose_files = true
            PlatformState.alternate_palette = false
            DialogsState.font_choices.set_rows(["Inter"])
            DialogsState.font_index = 0
            mouseMove(test, 590, 990)
            Calls.start_watermark()
        }

        function cleanup() {
            const text = slot("text_slot").item
            if (text && text.open_popup)
                text.open_popup.close()
        }

        function slot(name) { return findChild(options, name) }
        function block(name) { const s = slot(name); return s.active ? s.item : null }
        function segment(parent, row, index) { return findChild(findChild(parent, row), "segment_" + index) }
        function click_item(item) { mouseClick(item, item.width / 2, item.height / 2) }
        function refreshes() { return Calls.calls().filter(c => c === "DialogsState.refresh_watermark_preview()").length }

        function test_kind_blocks_data() {
            return [
                { tag: "none", kind: 0, text: false, graphic: false, placement: false },
                { tag: "text", kind: 1, text: true, graphic: false, placement: true },
                { tag: "graphic", kind: 2, text: false, graphic: true, placement: true },
                { tag: "unknown kind shows the placement alone", kind: 3, text: false, graphic: false, placement: true }
            ]
        }

        function test_kind_blocks(data) {
            SettingsState.watermark_kind = data.kind
            compare(block("text_slot") !== null, data.text)
            compare(block("graphic_slot") !== null, data.graphic)
            compare(block("placement_slot") !== null, data.placement)
            if (data.kind === 0)
                compare(options.implicitHeight, 28)
            if (data.text)
                compare(slot("text_slot").y, 40)
            if (data.graphic) {
                compare(slot("graphic_slot").y, 40)
                compare(block("graphic_slot").height, 52)
                compare(slot("placement_slot").y, 104)
            }
            if (data.kind === 3)
                compare(slot("placement_slot").y, 40)
            // An unknown kind highlights no segment.
            for (let i = 0; i < 3; ++i)
                compare(findChild(options, "kind_choice").current_index === i, i === data.kind)
        }

        function test_placement_outlives_text_to_graphic() {
            click_item(segment(options, "kind_choice", 1))
            compare(SettingsState.watermark_kind, 1)
            const placement = block("placement_slot")
            verify(placement !== null)
            SettingsState.watermark_size = 12.5
            SettingsState.watermark_anchor = 2
            click_item(segment(options, "kind_choice", 2))
            compare(SettingsState.watermark_kind, 2)
            compare(block("placement_slot"), placement)
            compare(block("text_slot"), null)
            compare(findChild(placement, "size_slider").value, 12.5)
            compare(findChild(placement, "anchor_cell_2").current, true)
            click_item(segment(options, "kind_choice", 0))
            compare(block("placement_slot"), null)
            compare(options.implicitHeight, 28)
            // Made again, it shows what was left.
            click_item(segment(options, "kind_choice", 1))
            compare(findChild(block("placement_slot"), "size_slider").value, 12.5)
            compare(refreshes(), 4)
        }

        function test_same_pick_still_announces_data() {
            return [
                { tag: "kind", row: "kind_choice", index: 1, check: () => SettingsState.watermark_kind === 1 },
                { tag: "orientation", row: "orientation_choice", index: 1, check: () => SettingsState.watermark_vertical },
                { tag: "weight", row: "weight_choice", index: 1, check: () => SettingsState.watermark_bold },
                { tag: "colour", row: "colour_choice", index: 1, check: () => SettingsState.watermark_color === 1 }
            ]
        }

        function test_same_pick_still_announces(data) {
            SettingsState.watermark_kind = 1
            const holder = data.row === "kind_choice" ? options : block("text_slot")
            click_item(segment(holder, data.row, data.index))
            verify(data.check())
            click_item(segment(holder, data.row, data.index))
            verify(data.check())
            compare(refreshes(), 2)
            click_item(segment(holder, data.row, 0))
            verify(!data.check())
            compare(refreshes(), 3)
        }

        function test_text_and_spacing_store_and_announce() {
            SettingsState.watermark_kind = 1
            const text = block("text_slot")
            compare(refreshes(), 0)
            const input = findChild(findChild(text, "text_field"), "input")
            input.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(SettingsState.watermark_text, "ab")
            compare(refreshes(), 2)
            verify(!findChild(findChild(text, "text_field"), "placeholder").active)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(SettingsState.watermark_text, "")
            verify(findChild(findChild(text, "text_field"), "placeholder").active)
            Calls.clear()
            // A change under the slider is announced too, once per value.
            SettingsState.watermark_letter_spacing = 20
            compare(findChild(text, "spacing_slider").value, 20)
            compare(refreshes(), 1)
            SettingsState.watermark_letter_spacing = 20
            compare(refreshes(), 1)
            const slider = findChild(text, "spacing_slider")
            slider.value = 50
            compare(SettingsState.watermark_letter_spacing, 50)
            compare(refreshes(), 2)
        }

        function test_font_label_follows_the_list() {
            SettingsState.watermark_kind = 1
            const text = block("text_slot")
            const label = findChild(text, "font_label")
            DialogsState.font_choices.set_rows(["Inter", "DejaVu Sans"])
            DialogsState.font_index = 1
            compare(label.text, "DejaVu Sans")
            compare(label.font.family, "DejaVu Sans")
            DialogsState.font_index = -1
            compare(label.text, "")
            DialogsState.font_index = 2
            compare(label.text, "")
            verify(findChild(text, "chevron").visible)
        }

        function fonts(n) {
            const out = []
            for (let i = 0; i < n; ++i)
                out.push("Font " + i)
            return out
        }

        function test_font_list_hover_pick_and_close() {
            SettingsState.watermark_kind = 1
            DialogsState.font_choices.set_rows(fonts(6))
            DialogsState.font_index = 0
            const text = block("text_slot")
            const button = findChild(text, "font_button")
            click_item(button)
            const popup = text.open_popup
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            compare(popup.width, 392)
            const origin = popup.contentItem.mapToItem(button, 0, 0)
            compare(origin.x, 0)
            compare(origin.y, 34)
            compare(popup.height, 6 * 30 + 8)
            const row2 = findChild(popup.contentItem, "row_2")
            const row3 = findChild(popup.contentItem, "row_3")
            compare(findChild(row3, "label").font.family, "Font 3")
            compare(findChild(row3, "label").font.pixelSize, 14)
            mouseMove(row2, 20, 15)
            mouseMove(row3, 20, 15)
            mouseClick(row3, 20, 15)
            compare(DialogsState.font_index, 3)
            compare(SettingsState.watermark_font, "Font 3")
            tryCompare(text, "open_popup", null)
            // Moving straight from row 2 to row 3 leaves one and enters the other, in either order;
            // the click then chooses and ends the preview, and the closing list reports nothing more.
            const calls = Calls.calls()
            compare(calls.length, 5)
            compare(calls[0], "DialogsState.preview_watermark_font(2)")
            compare(calls.slice(1, 3).sort(), ["DialogsState.preview_watermark_font(-1)", "DialogsState.preview_watermark_font(3)"])
            compare(calls.slice(3), ["DialogsState.refresh_watermark_preview()", "DialogsState.preview_watermark_font(-1)"])
            // The next opening ticks the chosen row.
            click_item(button)
            tryCompare(text.open_popup, "opened", true)
            compare(findChild(findChild(text.open_popup.contentItem, "row_3"), "check").opacity, 1)
            compare(findChild(findChild(text.open_popup.contentItem, "row_0"), "check").opacity, 0)
        }

        function test_one_list_at_a_time() {
            SettingsState.watermark_kind = 1
            DialogsState.font_choices.set_rows(fonts(12))
            const text = block("text_slot")
            const first = text.open_fonts()
            tryCompare(first, "opened", true)
            compare(first.height, 320)
            const second = text.open_fonts()
            tryCompare(second, "opened", true)
            compare(text.open_popup, second)
            // The first closed and went away.
            tryVerify(() => first === null || !first.visible)
            compare(Calls.calls(), [])
        }

        function test_separator_entry() {
            SettingsState.watermark_kind = 1
            DialogsState.font_choices.set_rows(["Inter", "-", "Font 2"])
            const text = block("text_slot")
            const popup = text.open_fonts()
            tryCompare(popup, "opened", true)
            const separator = findChild(popup.contentItem, "row_1")
            compare(separator.height, 9)
            verify(findChild(separator, "separator") !== null)
            compare(findChild(separator, "label"), null)
            compare(popup.height, 30 + 9 + 30 + 8)
            mouseClick(findChild(popup.contentItem, "row_2"), 20, 15)
            compare(DialogsState.font_index, 2)
            compare(SettingsState.watermark_font, "Font 2")
        }

        function test_graphic_row_data() {
            return [
                { tag: "nothing chosen", name: "", button: true },
                { tag: "a name", name: "logo.png", button: true },
                { tag: "a long name", name: "a-very-long-file-name-for-a-watermark-graphic-that-cannot-fit-here.svg", button: true },
                { tag: "no file dialogs", name: "logo.png", button: false }
            ]
        }

        function test_graphic_row(data) {
            SettingsState.can_choose_files = data.button
            SettingsState.watermark_graphic = data.name
            SettingsState.watermark_kind = 2
            const row = block("graphic_slot")
            const name = findChild(row, "name_line")
            const icon = findChild(row, "graphic_icon")
            compare(name.text, data.name === "" ? "No graphic yet" : data.name)
            verify(Qt.colorEqual(name.color, data.name === "" ? "#b6b3a8" : "#eeece6"))
            verify(Qt.colorEqual(icon.color, data.name === "" ? "#858277" : "#eeb04f"))
            compare(findChild(row, "caption_line").text, "PNG with transparency, or SVG")
            // What assistive technology is told: the texts as shown, the icon as a bare image.
            compare(name.Accessible.name, name.text)
            compare(findChild(row, "caption_line").Accessible.name, "PNG with transparency, or SVG")
            compare(icon.Accessible.role, Accessible.Graphic)
            compare(icon.Accessible.name, "")
            compare(icon.x, 12)
            compare(icon.y, 18)
            const column = findChild(row, "text_column")
            compare(column.x, 38)
            const slot_item = findChild(row, "choose_slot")
            if (data.button) {
                verify(slot_item.item !== null)
                compare(slot_item.item.text, "Choose…")
                compare(slot_item.x + slot_item.width, row.width - 10)
                compare(column.x + column.width, slot_item.x - 10)
                compare(slot_item.y, 10)
                click_item(slot_item.item)
                compare(Calls.calls(), ["DialogsState.pick_watermark_graphic()"])
            } else {
                compare(slot_item.item, null)
                compare(column.width, row.width - 48)
            }
            compare(name.truncated, data.name.length > 40)
            // The accent follows the palette flag.
            PlatformState.alternate_palette = true
            verify(Qt.colorEqual(icon.color, data.name === "" ? "#858277" : "#e5b360"))
        }

        function test_anchor_grid() {
            SettingsState.watermark_kind = 1
            const placement = block("placement_slot")
            const cell8 = findChild(placement, "anchor_cell_8")
            const cell4 = findChild(placement, "anchor_cell_4")
            compare(cell8.x, 54)
            compare(cell8.y, 54)
            compare(cell4.x, 29)
            tryCompare(findChild(cell8, "dot"), "width", 10)
            compare(findChild(cell8, "dot").x, 6)
            compare(findChild(cell4, "dot").width, 4)
            compare(findChild(cell4, "dot").x, 9)
            verify(Qt.colorEqual(cell8.color, Qt.rgba(0xee / 255, 0xb0 / 255, 0x4f / 255, 0.16)))
            verify(Qt.colorEqual(findChild(cell8, "dot").color, "#eeb04f"))
            verify(Qt.colorEqual(findChild(cell4, "dot").color, "#858277"))
            // Clicking the current cell writes the same number again.
            click_item(cell8)
            compare(SettingsState.watermark_anchor, 8)
            // Hovering another cell greys it; the current one keeps its tint.
            mouseMove(cell4, 11, 11)
            verify(Qt.colorEqual(cell4.color, "#22221e"))
            click_item(cell4)
            compare(SettingsState.watermark_anchor, 4)
            tryCompare(findChild(cell4, "dot"), "width", 10)
            tryCompare(findChild(cell8, "dot"), "width", 4)
            verify(Qt.colorEqual(findChild(cell4, "dot").color, "#eeb04f"))
            PlatformState.alternate_palette = true
            verify(Qt.colorEqual(findChild(cell4, "dot").color, "#e5b360"))
            verify(Qt.colorEqual(cell4.color, Qt.rgba(0xe5 / 255, 0xb3 / 255, 0x60 / 255, 0.16)))
            // An anchor outside the grid marks no cell.
            SettingsState.watermark_anchor = 9
            for (let i = 0; i < 9; ++i)
                verify(!findChild(placement, "anchor_cell_" + i).current)
        }

        // Made inside the test, so that a warning while the panel builds its section fails it.
        function test_the_panel_carries_the_section() {
            const panel = createTemporaryObject(panel_component, test)
            const section = findChild(panel, "watermark_section")
            // The body comes in an event after the rest of the column.
            verify(findChild(panel, "watermark_slot").item === null)
            tryVerify(() => findChild(panel, "watermark_slot").item !== null)
            const body = findChild(panel, "watermark_slot").item
            const plain = section.implicitHeight
            compare(body.implicitHeight, 28)
            SettingsState.watermark_kind = 1
            verify(section.implicitHeight > plain + 200)
            SettingsState.watermark_kind = 2
            compare(body.implicitHeight, 28 + 12 + 52 + 12 + findChild(body, "placement_slot").item.implicitHeight)
            SettingsState.watermark_kind = 0
            compare(section.implicitHeight, plain)
        }

        function test_placement_sliders_write_the_settings() {
            SettingsState.watermark_kind = 2
            const placement = block("placement_slot")
            const size = findChild(placement, "size_slider")
            compare(size.value, 5)
            compare(findChild(placement, "opacity_slider").value, 80)
            compare(findChild(placement, "inset_slider").value, 3)
            size.value = 20
            compare(SettingsState.watermark_size, 20)
            findChild(placement, "inset_slider").value = 0
            compare(SettingsState.watermark_inset, 0)
            const label = findChild(placement, "position_label")
            compare(label.x, 94)
            compare(label.width, 392 - 94)
            compare(findChild(placement, "anchor_grid").width, 80)
        }
    }
}
