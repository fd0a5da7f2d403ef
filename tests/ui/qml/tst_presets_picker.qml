import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Presets

// The presets picker and the list it opens: the chosen name and badge, the opening sequence,
// hover previews, clicks, the star, heading rows, the footer's buttons and their flags, the
// disabled picker, the sticky group heading and the scroll bar.
Item {
    id: root
    width: 600
    height: 760

    PresetsPicker {
        id: picker
        x: 12
        y: 20
        width: 276
    }

    function preset(name, group, fields) {
        return Object.assign({ name: name, badge: "", group: group, kind: 0, named: true, favourite: false,
                               is_header: false, can_favourite: true, is_favourite: false }, fields || {})
    }
    function heading(name, at) {
        return { name: name, badge: "", group: at, kind: 1, named: false, favourite: false,
                 is_header: true, can_favourite: false, is_favourite: false }
    }
    // "None", FAVES (1) with one preset, USER (3) with `user` presets, VENDOR after them with one
    // look that carries a badge.
    function list(user) {
        const rows = [preset("None", -1, { named: false, can_favourite: false }), heading("FAVES", 1),
                      preset("Warm", 1, { favourite: true, is_favourite: true }), heading("USER", 3)]
        for (let i = 0; i < user; ++i)
            rows.push(preset("User " + i, 3))
        const vendor = rows.length
        rows.push(heading("VENDOR", vendor))
        rows.push(preset("Classic", vendor, { badge: "CAMERA" }))
        return rows
    }

    TestCase {
        name: "PresetsPicker"
        when: windowShown

        function popup() { return picker.popup_id }
        function part(name) { return popup() ? findChild(popup().contentItem, name) : null }
        function row(i) { return part("preset_row_" + i) }
        function footer_item(name) {
            const slot = part(name)
            return slot && slot.item !== undefined ? slot.item : slot
        }
        function away() {
            mouseMove(root, 590, 750)
            mouseMove(root, 595, 755)
        }
        function open_list() {
            picker.open()
            tryVerify(() => popup() && popup().opened)
            Calls.clear()
        }

        function initTestCase() {
            Calls.start_presets(picker)
        }

        function init() {
            away()
            picker.close_kept()
            picker.active = true
            SettingsState.can_choose_files = true
            SettingsState.presets_folder_available = true
            PresetsState.presets.set_rows(root.list(2))
            PresetsState.selected_row = 0
            wait(0)
            Calls.clear()
        }

        function cleanup() {
            picker.close_kept()
        }

        function test_chosen_name_and_badge_data() {
            return [
                { tag: "none chosen", selected: -1, name: "None", badge: false },
                { tag: "one past the end", selected: 8, name: "None", badge: false },
                { tag: "the None row", selected: 0, name: "None", badge: false },
                { tag: "a preset without a detail", selected: 2, name: "Warm", badge: false },
                { tag: "a preset with a detail", selected: 7, name: "Classic", badge: true },
            ]
        }

        function test_chosen_name_and_badge(data) {
            compare(PresetsState.presets.count, 8)
            PresetsState.selected_row = data.selected
            const name = findChild(picker, "picker_name")
            compare(name.text, data.name)
            const slot = findChild(picker, "picker_badge")
            compare(slot.item !== null, data.badge)
            compare(picker.row_layout.cells, data.badge ? 4 : 3)
            // The chevron keeps the right padding; the name gives the badge its room.
            compare(findChild(picker, "picker_chevron").x, 276 - 8 - 14)
            compare(findChild(picker, "picker_star").x, 8)
            compare(name.x, 29)
            if (data.badge) {
                compare(slot.item.text, "CAMERA")
                compare(slot.x, 254 - 6 - slot.item.width)
                compare(slot.y, 7)
                compare(name.width, slot.x - 6 - 29)
            } else {
                compare(name.width, 254 - 6 - 29)
            }
        }

        function test_long_name_elides_and_shrinking_model_drops_the_badge() {
            const rows = root.list(2)
            rows[7].name = "A very long preset name that cannot possibly fit in the picker row"
            PresetsState.presets.set_rows(rows)
            PresetsState.selected_row = 7
            verify(findChild(picker, "picker_name").truncated)
            compare(findChild(picker, "picker_badge").item.width > 0, true)
            compare(findChild(picker, "picker_chevron").x, 254)
            PresetsState.presets.set_rows(rows.slice(0, 5))
            compare(findChild(picker, "picker_badge").item, null)
            compare(findChild(picker, "picker_name").text, "None")
        }

        function test_open_reloads_first_and_keeps_one_list() {
            mouseClick(picker, 100, 15)
            tryVerify(() => popup() && popup().opened)
            compare(Calls.calls(), ["PresetsState.reload() closed"])
            const first = popup()
            compare([first.x, first.y, first.width], [0, 34, 276])
            // A second opening re-reads, then closes the first list.
            picker.open()
            compare(Calls.calls(), ["PresetsState.reload() closed", "PresetsState.reload() open"])
            verify(popup() !== first)
            tryVerify(() => popup().opened)
            verify(first === null || !first.visible)
        }

        function test_popup_size_follows_the_rows_data() {
            return [
                { tag: "empty", rows: 0, height: 46, bar: false },
                { tag: "eleven", rows: 11, height: 376, bar: false },
                { tag: "twelve", rows: 12, height: 398, bar: true },
            ]
        }

        function test_popup_size_follows_the_rows(data) {
            const rows = []
            for (let i = 0; i < data.rows; ++i)
                rows.push(root.preset("P" + i, -1))
            PresetsState.presets.set_rows(rows)
            open_list()
            compare(popup().height, data.height)
            compare(part("presets_list").height, data.height - 46)
            compare(findChild(part("presets_scroll_bar"), "scroll_track").visible, data.bar)
            compare(part("presets_footer").y, data.height - 38)
            // The list follows the model while open.
            rows.push(root.preset("More", -1))
            PresetsState.presets.set_rows(rows)
            compare(popup().height, Math.min((data.rows + 1) * 30 + 8, 360) + 38)
            verify(row(data.rows) !== null)
        }

        function test_hovering_previews_and_leaving_ends_it() {
            open_list()
            mouseMove(row(4), 100, 15)
            mouseMove(row(5), 100, 15)
            away()
            // Row to row: no −1 in between, whichever order enter and leave come in.
            compare(Calls.calls(), ["PresetsState.hover_preset(4) open", "PresetsState.hover_preset(5) open",
                                    "PresetsState.hover_preset(-1) open"])
            mouseMove(row(4), 100, 15)
            mouseMove(row(3), 100, 15)
            compare(Calls.calls().slice(3), ["PresetsState.hover_preset(4) open", "PresetsState.hover_preset(-1) open"],
                    "a heading row ends the preview")
        }

        function test_click_chooses_ends_the_preview_then_closes() {
            open_list()
            mouseMove(row(4), 100, 15)
            Calls.clear()
            const list = popup()
            mouseClick(row(4), 100, 15)
            compare(Calls.calls(), ["PresetsState.choose_preset(4) open", "PresetsState.hover_preset(-1) open"])
            compare(popup(), null)
            tryVerify(() => list === null || !list.visible)
            wait(50)
            compare(Calls.calls().length, 2)
        }

        function test_star_toggles_and_leaves_the_list_open() {
            open_list()
            mouseMove(row(2), 100, 15)
            Calls.clear()
            const star = findChild(row(2), "favourite_slot")
            mouseClick(star, 12, 12)
            compare(Calls.calls(), ["PresetsState.toggle_favourite(2) open"])
            verify(popup().opened)
        }

        function test_heading_rows_take_no_click() {
            open_list()
            mouseClick(row(3), 100, 15)
            mouseClick(row(1), 100, 15)
            compare(Calls.calls().filter(c => c.indexOf("choose") >= 0), [])
            verify(popup().opened)
        }

        function test_footer_buttons_close_before_they_act_data() {
            return [
                { tag: "save", name: "save_button", call: "PresetsState.open_save_dialog() closed" },
                { tag: "import", name: "import_button", call: "PresetsState.import_preset() closed" },
                { tag: "folder", name: "folder_button", call: "PresetsState.open_presets_folder() closed" },
            ]
        }

        function test_footer_buttons_close_before_they_act(data) {
            open_list()
            const button = footer_item(data.name)
            mouseClick(button, button.width / 2, 15)
            compare(Calls.calls(), [data.call])
            compare(popup(), null)
        }

        function test_footer_layout_and_flags_data() {
            return [
                { tag: "all", import_button: true, folder: true },
                { tag: "no import", import_button: false, folder: true },
                { tag: "no folder", import_button: true, folder: false },
            ]
        }

        function test_footer_layout_and_flags(data) {
            SettingsState.can_choose_files = data.import_button
            SettingsState.presets_folder_available = data.folder
            open_list()
            const save = footer_item("save_button")
            compare([save.x, save.y, save.height], [4, 5, 30])
            compare(findChild(save, "footer_icon").x, 10)
            compare(findChild(save, "footer_label").text, "Save…")
            compare(part("import_button").item !== null, data.import_button)
            compare(part("folder_button").item !== null, data.folder)
            if (data.import_button) {
                const imp = part("import_button")
                compare(imp.x, save.x + save.width + 2)
                compare(findChild(imp.item, "footer_label").text, "Import…")
            }
            if (data.folder) {
                compare([part("folder_button").x, part("folder_button").width], [276 - 4 - 30, 30])
                compare(findChild(part("folder_button").item, "folder_tooltip").tooltip, "Show the presets folder")
            }
        }

        function test_disabled_picker_keeps_save_inert_but_import_working() {
            picker.active = false
            mouseClick(picker, 100, 15)
            compare(Calls.calls(), [])
            compare(popup(), null)
            verify(Qt.colorEqual(findChild(picker, "picker_name").color, "#858277"))
            picker.active = true
            open_list()
            picker.active = false
            const save = footer_item("save_button")
            verify(Qt.colorEqual(findChild(save, "footer_label").color, "#858277"))
            mouseClick(save, save.width / 2, 15)
            compare(Calls.calls(), [])
            verify(popup().opened)
            const imp = footer_item("import_button")
            mouseClick(imp, imp.width / 2, 15)
            compare(Calls.calls(), ["PresetsState.import_preset() closed"])
        }

        function test_sticky_heading_data() {
            return [
                { tag: "top", y: 0, text: "" },
                { tag: "half a pixel", y: 0.5, text: "" },
                { tag: "past half a pixel on None", y: 0.6, text: "" },
                { tag: "favourites at the top", y: 31, text: "FAVES" },
                { tag: "user presets", y: 130, text: "USER" },
                { tag: "scrolled to the end", y: 10000, text: "USER" },
            ]
        }

        function test_sticky_heading(data) {
            PresetsState.presets.set_rows(root.list(14))
            open_list()
            const list = part("presets_list")
            list.contentY = Math.min(data.y, list.contentHeight - list.height)
            const slot = part("sticky_heading")
            compare(slot.item !== null, data.text !== "")
            if (data.text !== "") {
                compare(findChild(slot.item, "heading_text").text, data.text)
                compare([slot.x, slot.y, slot.item.width, slot.item.height], [4, 4, 268, 30])
            }
        }

        function test_rows_follow_the_model_live() {
            open_list()
            verify(row(0).current)
            PresetsState.selected_row = 4
            verify(!row(0).current)
            verify(row(4).current)
            // A favourite moves rows down in place: each row shows its new record.
            const rows = root.list(2)
            rows.splice(2, 0, root.preset("User 1", 1, { is_favourite: true }))
            PresetsState.presets.set_rows(rows)
            compare(row(2).item.name, "User 1")
            verify(row(2).item.is_favourite)
            compare(row(3).item.name, "Warm")
            compare(row(8).item.name, "Classic")
        }
    }
}
