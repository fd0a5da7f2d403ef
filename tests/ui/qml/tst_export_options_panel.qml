import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Export

Item {
    id: test
    width: 600
    height: 1400

    ExportOptionsPanel {
        id: panel
        width: 400
        height: implicitHeight
    }

    Item {
        id: elsewhere
        activeFocusOnTab: true
    }

    Component {
        id: field_component
        TextField { width: 200; placeholder: "Artist" }
    }

    TestCase {
        name: "ExportOptionsPanel"
        when: windowShown

        function init() {
            SettingsState.export_format = 0
            SettingsState.export_space = 0
            SettingsState.export_jpeg_quality = 95
            SettingsState.export_sharpening = 0
            SettingsState.export_resize = false
            SettingsState.export_keep_proportions = true
            SettingsState.export_long_edge = 2048
            SettingsState.export_exact_height = 1365
            SettingsState.export_metadata_scope = 0
            SettingsState.export_location = true
            SettingsState.export_artist = ""
            SettingsState.export_copyright = ""
            SettingsState.export_naming = "{name}"
            DialogsState.export_batch = false
            DialogsState.export_aspect = 1.5
            elsewhere.forceActiveFocus()
        }

        function slot(name) { return findChild(panel, name) }
        function present(name) { const s = slot(name); return s.active && s.item !== null }
        function segment(row_name, index) { return findChild(findChild(panel, row_name), "segment_" + index) }
        function size_row() { return slot("size_row_slot").item }
        function input_of(field) { return findChild(field, "input") }

        // Replaces the field's text the way typing does, one key at a time.
        function type_into(field, text) {
            const input = input_of(field)
            input.forceActiveFocus()
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < text.length; ++i) keyClick(text[i])
        }

        function test_pieces_follow_the_options_data() {
            return [
                { tag: "jpeg", format: 0, custom: false, scope: 0, batch: false,
                  quality: true, size: false, location: true, credits: true, names: false },
                { tag: "png_custom", format: 1, custom: true, scope: 1, batch: false,
                  quality: false, size: true, location: false, credits: true, names: false },
                { tag: "tiff_none_batch", format: 2, custom: false, scope: 2, batch: true,
                  quality: false, size: false, location: false, credits: false, names: true },
                { tag: "unknown_values", format: 5, custom: true, scope: -1, batch: true,
                  quality: false, size: true, location: false, credits: true, names: true }
            ]
        }
        function test_pieces_follow_the_options(data) {
            SettingsState.export_format = data.format
            SettingsState.export_resize = data.custom
            SettingsState.export_metadata_scope = data.scope
            DialogsState.export_batch = data.batch
            compare(present("quality_slot"), data.quality)
            compare(present("size_row_slot"), data.size)
            compare(present("sharpening_slot"), data.size)
            compare(present("location_slot"), data.location)
            compare(present("credits_slot"), data.credits)
            compare(present("file_names_slot"), data.names)
        }

        function test_captions_and_descriptions() {
            const format = findChild(findChild(panel, "format_row"), "choice")
            compare(format.labels, ["JPEG", "PNG", "TIFF"])
            compare(format.trailing_texts, ["8-bit", "16-bit", "16-bit"])
            const texts = ["Camera, lens, settings, dates, artist, copyright.", "Artist and copyright only.",
                           "Nothing about the photo.", "Nothing about the photo."]
            for (let scope = 0; scope < 4; ++scope) {
                SettingsState.export_metadata_scope = scope
                compare(panel.metadata_description, texts[scope])
            }
        }

        function test_picking_a_segment_writes_its_member() {
            mouseClick(segment("format_row", 1))
            compare(SettingsState.export_format, 1)
            verify(!present("quality_slot"))
            mouseClick(segment("space_row", 1))
            compare(SettingsState.export_space, 1)
            mouseClick(findChild(findChild(panel, "size_choice"), "segment_1"))
            compare(SettingsState.export_resize, true)
            mouseClick(findChild(slot("sharpening_slot").item, "segment_3"))
            compare(SettingsState.export_sharpening, 3)
            mouseClick(segment("keep_row", 2))
            compare(SettingsState.export_metadata_scope, 2)
            // A value from elsewhere moves the highlight.
            SettingsState.export_format = 2
            compare(findChild(findChild(panel, "format_row"), "choice").current_index, 2)
        }

        function test_the_quality_row_pushes_the_rows_below() {
            SettingsState.export_format = 1
            const space = findChild(panel, "space_row")
            const section = findChild(panel, "file_section")
            const y_without = space.y
            const height_without = section.height
            const size_y = findChild(panel, "size_section").y
            SettingsState.export_format = 0
            const slider = slot("quality_slot")
            verify(slider.item.height > 0)
            compare(slider.y, findChild(panel, "format_row").y + findChild(panel, "format_row").height + 14)
            compare(space.y - y_without, slider.item.height + 14)
            compare(section.height - height_without, slider.item.height + 14)
            compare(findChild(panel, "size_section").y - size_y, slider.item.height + 14)
        }

        function test_rows_are_inset_four_and_as_wide_as_the_panel_less_eight() {
            SettingsState.export_resize = true
            DialogsState.export_batch = true
            for (const name of ["format_row", "space_row", "size_block", "sharpening_slot", "keep_row",
                                "location_slot", "credits_slot"]) {
                const row = findChild(panel, name)
                compare(row.width, 392, name)
                compare(row.mapToItem(panel, 0, 0).x, 4, name)
            }
            const names = slot("file_names_slot")
            compare(names.width, 400)
            const metadata = findChild(panel, "metadata_section")
            compare(names.y, metadata.y + metadata.height + 4)
            DialogsState.export_batch = false
            compare(panel.height, metadata.y + metadata.height)
        }

        function test_pieces_come_back_with_the_stored_values() {
            SettingsState.export_jpeg_quality = 80
            compare(slot("quality_slot").item.value, 80)
            SettingsState.export_format = 1
            SettingsState.export_jpeg_quality = 70
            SettingsState.export_format = 0
            compare(slot("quality_slot").item.value, 70)
            compare(SettingsState.export_jpeg_quality, 70)

            SettingsState.export_resize = true
            SettingsState.export_sharpening = 2
            SettingsState.export_long_edge = 1200
            SettingsState.export_resize = false
            SettingsState.export_resize = true
            compare(findChild(slot("sharpening_slot").item, "choice").current_index, 2)
            compare(input_of(findChild(size_row(), "width_field")).text, "1200")

            type_into(findChild(slot("credits_slot").item, "artist_field"), "Ana")
            compare(SettingsState.export_artist, "Ana")
            SettingsState.export_location = false
            SettingsState.export_metadata_scope = 2
            SettingsState.export_metadata_scope = 0
            compare(input_of(findChild(slot("credits_slot").item, "artist_field")).text, "Ana")
            compare(slot("location_slot").item.checked, false)
            mouseClick(slot("location_slot").item)
            compare(SettingsState.export_location, true)

            DialogsState.export_batch = true
            const template = findChild(slot("file_names_slot").item, "template_field")
            compare(input_of(template).text, "{name}")
            type_into(template, "{date}-{seq}")
            compare(SettingsState.export_naming, "{date}-{seq}")
            DialogsState.export_batch = false
            DialogsState.export_batch = true
            compare(input_of(findChild(slot("file_names_slot").item, "template_field")).text, "{date}-{seq}")
        }

        function test_quality_slider_offers_50_to_100_and_resets_to_95() {
            SettingsState.export_jpeg_quality = 80
            const slider = slot("quality_slot").item
            compare([slider.label, slider.minimum, slider.maximum, slider.step, slider.decimals, slider.default_value,
                     slider.tick_step], ["Quality", 50, 100, 1, 0, 95, 10])
            compare(slider.value, 80)
            mouseDoubleClickSequence(findChild(slider, "touch"))
            compare(SettingsState.export_jpeg_quality, 95)
        }

        function test_the_lock_derives_the_other_side() {
            SettingsState.export_resize = true
            const row = size_row()
            type_into(findChild(row, "width_field"), "3000")
            compare(SettingsState.export_long_edge, 3000)
            compare(SettingsState.export_exact_height, 2000)
            compare(input_of(findChild(row, "height_field")).text, "2000")
            type_into(findChild(row, "height_field"), "1001")
            compare(SettingsState.export_long_edge, 1502)

            const lock = findChild(row, "lock_touch")
            mouseClick(lock)
            compare(SettingsState.export_keep_proportions, false)
            compare(row.tooltip, "Exact size: lock to keep the proportions")
            compare([SettingsState.export_long_edge, SettingsState.export_exact_height], [1502, 1001])
            type_into(findChild(row, "width_field"), "3000")
            compare(SettingsState.export_exact_height, 1001)
            mouseClick(lock)
            compare(SettingsState.export_keep_proportions, true)
            compare(row.tooltip, "Proportions kept: unlock for an exact size")
            compare(SettingsState.export_exact_height, 2000)
        }

        function test_the_closed_lock_is_lit_and_the_open_one_bare_until_hovered() {
            SettingsState.export_resize = true
            const row = size_row()
            const button = findChild(row, "lock_button")
            const icon = findChild(row, "lock_icon")
            tryCompare(button, "color", Qt.color("#22221e"))
            compare(icon.color, Qt.color("#eeece6"))
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock.svg"))
            SettingsState.export_keep_proportions = false
            tryVerify(() => button.color.a === 0)
            compare(icon.color, Qt.color("#b6b3a8"))
            compare(icon.source, Qt.url("qrc:/vantrel/icons/lock-open.svg"))
            mouseMove(findChild(row, "lock_touch"))
            tryCompare(button, "color", Qt.color("#22221e"))
            compare(icon.color, Qt.color("#eeece6"))
            mouseMove(test, 590, 1390)
        }

        function test_size_fields_ignore_what_is_no_size_data() {
            return [{ tag: "zero", text: "0", shown: "0" }, { tag: "empty", text: "", shown: "" },
                    { tag: "zeros", text: "000", shown: "000" }, { tag: "letters", text: "abc", shown: "" }]
        }
        function test_size_fields_ignore_what_is_no_size(data) {
            SettingsState.export_resize = true
            const field = findChild(size_row(), "width_field")
            type_into(field, data.text)
            compare(input_of(field).text, data.shown)
            compare(SettingsState.export_long_edge, 2048)
            compare(SettingsState.export_exact_height, 1365)
            elsewhere.forceActiveFocus()
            compare(input_of(field).text, "2048")
        }

        function test_only_digits_can_be_typed() {
            SettingsState.export_resize = true
            SettingsState.export_keep_proportions = false
            const field = findChild(size_row(), "width_field")
            type_into(field, "-12.6")
            compare(input_of(field).text, "126")
            compare(SettingsState.export_long_edge, 126)
        }

        function test_text_field_placeholder_and_focus_border() {
            const field = createTemporaryObject(field_component, test)
            const placeholder = findChild(field, "placeholder")
            verify(placeholder.active)
            field.text = " "
            verify(!placeholder.active)
            field.text = ""
            verify(placeholder.active)
            compare(field.border.color, Qt.color("#3a3a33"))
            input_of(field).forceActiveFocus()
            compare(field.border.color, Qt.color("#eeb04f"))
            PlatformState.alternate_palette = true
            compare(field.border.color, Qt.color("#e5b360"))
            PlatformState.alternate_palette = false
            const edits = []
            field.edited.connect((t) => edits.push(t))
            keyClick("a")
            keyClick("b")
            compare(edits, ["a", "ab"])
            compare(field.text, "ab")
            elsewhere.forceActiveFocus()
            compare(field.border.color, Qt.color("#3a3a33"))
        }

        function test_a_screen_readers_value_is_an_edit() {
            const field = createTemporaryObject(field_component, test)
            const edits = []
            field.edited.connect((t) => edits.push(t))
            // A value set through assistive technology replaces the text and reports it, as typing.
            verify(TestProbe.set_accessible_value(input_of(field), "Ana Lima"))
            compare(field.text, "Ana Lima")
            compare(edits, ["Ana Lima"])
            verify(!findChild(field, "placeholder").active)
            compare(TestProbe.accessible_value(input_of(field)), "Ana Lima")
            // Its user's own writes are no edits, and the field keeps following them.
            field.text = "Studio"
            compare(input_of(field).text, "Studio")
            compare(edits, ["Ana Lima"])
            verify(TestProbe.set_accessible_value(input_of(field), ""))
            compare(edits, ["Ana Lima", ""])
            verify(findChild(field, "placeholder").active)
        }

        function test_a_screen_readers_value_reaches_the_export_options() {
            // The panel's artist field writes the export options as typing would.
            const artist = findChild(panel, "artist_field")
            verify(artist !== null)
            verify(TestProbe.set_accessible_value(input_of(artist), "Ana"))
            compare(SettingsState.export_artist, "Ana")
        }

        function test_option_label_description_of_one_space_counts() {
            const row = findChild(panel, "format_row")
            const heading = findChild(row, "heading")
            const label_only = heading.implicitHeight
            compare(label_only, findChild(heading, "title").implicitHeight)
            heading.hint = " "
            verify(findChild(heading, "hint").active)
            compare(heading.implicitHeight, label_only + 3 + findChild(heading, "hint").item.implicitHeight)
            compare(findChild(row, "choice").y, heading.implicitHeight + 8)
            heading.hint = ""
            compare(heading.implicitHeight, label_only)
        }
    }
}
