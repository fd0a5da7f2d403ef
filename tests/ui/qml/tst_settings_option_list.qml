import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

Item {
    id: test
    width: 800
    height: 700

    // The page's list over the editor's rows (real registry, real settings file).
    SettingsPageOptions {
        id: page
        x: 28
        width: 644
    }

    // A list over rows made here, for the cases the registry doesn't produce today.
    SettingsOptionList {
        id: made
        x: 28
        y: 400
        width: 644
        property var reports: []
        onToggled: (key, on) => reports.push("toggled " + key + " " + on)
        onChosen: (key, index) => reports.push("chosen " + key + " " + index)
        onAction_clicked: key => reports.push("action " + key)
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

    function row_record(fields) {
        const r = { key: "test.row", label: "Label", description: "", section: "", kind: 0, options: [],
                    value: "", index: -1, checked: false, nested: false, action: "" }
        for (const k in fields)
            r[k] = fields[k]
        return r
    }

    TestCase {
        name: "SettingsOptionList"
        when: windowShown

        function init() {
            PlatformState.alternate_palette = false
            made.rows = []
            made.reports = []
            mouseMove(test, 799, 699)
        }

        // The rows' column places them in its polish pass.
        function settle(list) {
            if (list.count > 0)
                waitForItemPolished(list.row_at(0).parent)
        }

        function page_row(key) {
            for (let i = 0; i < page.count; ++i) {
                const r = page.row_at(i)
                if (r && r.key === key)
                    return r
            }
            return null
        }

        function control_names(row) {
            const slot = test.findChild(row, "control_slot")
            const names = []
            for (let i = 0; i < slot.children.length; ++i)
                names.push(slot.children[i].objectName)
            return names
        }

        // A setting changed elsewhere rewrites its row in place; the page's row follows.
        function test_page_rows_follow_rows_changed_in_place() {
            const saved = SettingsState.settings_rows.values
            SettingsState.settings_rows.set_rows([row_record({ key: "a" }), row_record({ key: "b", checked: false })])
            const second = page.row_at(1)
            compare(second.row.checked, false)
            SettingsState.settings_rows.set_rows([row_record({ key: "a" }), row_record({ key: "b", checked: true })])
            compare(page.row_at(1), second)
            compare(second.row.checked, true)
            SettingsState.settings_rows.set_rows(saved)
        }

        function test_one_control_per_kind_data() {
            return [
                { tag: "switch", kind: 0, control: "row_switch", height: 28 },
                { tag: "strip", kind: 1, control: "row_choice_strip", height: 28 },
                { tag: "dropdown", kind: 2, control: "row_dropdown", height: 30 },
                { tag: "slider", kind: 3, control: "row_option_control", height: 28 },
                { tag: "read-only", kind: 4, control: "row_value", height: -1 },
                { tag: "unknown kind", kind: 7, control: "", height: 0 },
            ]
        }

        function test_one_control_per_kind(data) {
            made.rows = [test.row_record({ kind: data.kind, options: ["One", "Two", "Three"], index: 1, value: "Two" })]
            const row = made.row_at(0)
            const names = control_names(row)
            if (data.control === "") {
                compare(names.length, 0)
                compare(row.control_width, 0)
                return
            }
            compare(names, [data.control])
            if (data.height >= 0)
                compare(row.control_item.height, data.height)
            // The control sits at the row's right edge, centred on the main line.
            const c = row.control_item.mapToItem(row, 0, 0)
            compare(c.x + row.control_item.width, row.width)
        }

        function test_sizes_of_controls() {
            made.rows = [
                test.row_record({ key: "a", kind: 1, options: ["5", "10", "30"] }),
                test.row_record({ key: "b", kind: 1, options: ["sRGB", "Display P3"] }),
                test.row_record({ key: "c", kind: 1, options: [] }),
                test.row_record({ key: "d", kind: 2, options: ["A"] }),
                test.row_record({ key: "e", kind: 3, options: ["A", "B"] }),
            ]
            compare(made.row_at(0).control_item.width, 300)
            compare(made.row_at(1).control_item.width, 200)
            compare(made.row_at(2).control_item.width, 200)
            compare(made.row_at(3).control_item.width, 220)
            compare(made.row_at(4).control_item.width, 260)
        }

        function test_changing_the_kind_replaces_the_control() {
            made.rows = [test.row_record({ kind: 0, checked: true, options: ["x", "y"] })]
            const row = made.row_at(0)
            const old = row.control_item
            compare(old.objectName, "row_switch")
            row.row = test.row_record({ kind: 1, options: ["x", "y"], index: 1 })
            compare(control_names(row), ["row_choice_strip"])
            compare(row.control_item.current_index, 1)
            verify(row.control_item !== old)
        }

        function test_gaps_between_rows() {
            made.rows = [
                test.row_record({ key: "first", nested: true }),
                test.row_record({ key: "plain" }),
                test.row_record({ key: "sub", nested: true }),
                test.row_record({ key: "headed", section: "PRIVACY" }),
            ]
            settle(made)
            const rows = [0, 1, 2, 3].map(i => made.row_at(i))
            compare(rows.map(r => r.top_padding), [0, 18, 10, 18])
            // Stacked with no spacing: each row starts where the one above ends.
            for (let i = 1; i < 4; ++i)
                compare(rows[i].y, rows[i - 1].y + rows[i - 1].height)
            compare(made.implicitHeight, rows[3].y + rows[3].height)
            // The heading sits under the gap, the main line 8 below it.
            const heading = test.findChild(rows[3], "section_heading")
            verify(heading)
            compare(heading.text, "PRIVACY")
            compare(heading.mapToItem(rows[3], 0, 0).y, 18)
            compare(test.findChild(rows[3], "main_line").y, 18 + heading.height + 8)
            compare(heading.width, made.width)
            verify(!test.findChild(rows[1], "section_heading"))
            // A nested row's label starts 26 to the right of a plain one's, after the marker.
            const nested_label = test.findChild(rows[2], "label").mapToItem(made, 0, 0).x
            const plain_label = test.findChild(rows[1], "label").mapToItem(made, 0, 0).x
            compare(nested_label - plain_label, 26)
            verify(test.findChild(rows[2], "sub_option_marker"))
            verify(!test.findChild(rows[1], "sub_option_marker"))
            made.rows = []
            tryCompare(made, "implicitHeight", 0)
        }

        function test_description_or_action_line_data() {
            return [
                { tag: "description only", description: "Help text", action: "", shows_description: true, note: "", link: false },
                { tag: "both", description: "12 MB used", action: "Clear cache", shows_description: false, note: "12 MB used", link: true },
                { tag: "action only", description: "", action: "Reset", shows_description: false, note: "", link: true },
                { tag: "neither", description: "", action: "", shows_description: false, note: "", link: false },
            ]
        }

        function test_description_or_action_line(data) {
            made.rows = [test.row_record({ description: data.description, action: data.action })]
            const row = made.row_at(0)
            compare(test.findChild(row, "description") !== null, data.shows_description)
            const link = test.findChild(row, "action_link")
            compare(link !== null, data.link)
            const note = test.findChild(row, "action_note")
            compare(note ? note.text : "", data.note)
            if (!link)
                return
            compare(link.text, data.action)
            const label_x = test.findChild(row, "label").mapToItem(row, 0, 0).x
            const link_x = link.mapToItem(row, 0, 0).x
            if (note)
                compare(link_x, note.mapToItem(row, 0, 0).x + note.width + 10)
            else
                compare(link_x, label_x)
            mouseClick(link, 3, link.height / 2)
            compare(made.reports, ["action test.row"])
        }

        function test_link_colours_data() {
            return [
                { tag: "sRGB", p3: false, rest: "#eeb04f", hover: "#f5c26e" },
                { tag: "Display P3", p3: true, rest: "#e5b360", hover: "#edc47b" },
            ]
        }

        function test_link_colours(data) {
            PlatformState.alternate_palette = data.p3
            made.rows = [test.row_record({ action: "Clear cache" })]
            const link = test.findChild(made.row_at(0), "action_link")
            compare(link.color, data.rest)
            mouseMove(link, 3, link.height / 2)
            compare(link.color, data.hover)
            mouseMove(test, 799, 699)
            compare(link.color, data.rest)
        }

        function test_read_only_value_reports_nothing() {
            made.rows = [test.row_record({ kind: 4, value: "None", options: ["a"] })]
            const value = made.row_at(0).control_item
            compare(value.text, "None")
            compare(value.font.pixelSize, 14)
            mouseClick(value)
            compare(made.reports, [])
        }

        function test_registry_switch_reaches_the_handler_and_the_row_rebuilds() {
            Calls.start_settings('{"keep_edits_in_folders": false}', 6, 0)
            settle(page)
            const row = page_row("edits.in_folders")
            verify(row)
            compare(row.control_item.objectName, "row_switch")
            compare(row.control_item.checked, false)
            mouseClick(row.control_item, 10, 14)
            compare(Calls.calls(), ["SettingsState.set_switch(edits.in_folders, true)"])
            // The handler applied it: a new row shows the new state.
            tryVerify(() => page_row("edits.in_folders") !== row)
            compare(page_row("edits.in_folders").control_item.checked, true)
            compare(Calls.calls().length, 1)
        }

        function test_registry_strip_choice_reaches_the_handler() {
            Calls.start_settings('{}', 2, 0)
            settle(page)
            const row = page_row("library.external_thumbnails")
            verify(row)
            compare(row.control_item.objectName, "row_choice_strip")
            compare(row.control_item.current_index, 0)
            mouseClick(test.findChild(row.control_item, "segment_1"))
            compare(Calls.calls(), ["SettingsState.set_choice(library.external_thumbnails, 1)"])
            tryVerify(() => page_row("library.external_thumbnails") !== row)
            compare(page_row("library.external_thumbnails").control_item.current_index, 1)
        }

        function test_registry_library_page() {
            Calls.start_settings('{"thumbnail_cache_mb": 1000}', 2, 1500000000)
            settle(page)
            compare(page.count, 4)
            const cache = page_row("library.thumbnail_cache")
            compare(cache.label, "Cache")
            compare(cache.control_item.objectName, "row_option_control")
            compare([cache.control_item.width, cache.control_item.height], [260, 28])
            compare(cache.current, 3)
            compare(cache.control_item.value, 3)
            // The current stop and other buttons report nothing.
            mouseClick(cache.control_item, 8 + 3 * 30, 14)
            mouseClick(cache.control_item, 8 + 5 * 30, 14, Qt.RightButton)
            compare(Calls.calls(), [])
            // Releasing over the 5 GB stop chooses it: stops lie 30 apart from x 8.
            mouseClick(cache.control_item, 8 + 5 * 30, 14)
            compare(Calls.calls(), ["SettingsState.set_choice(library.thumbnail_cache, 5)"])
            tryVerify(() => page_row("library.thumbnail_cache") !== cache)
            settle(page)
            compare(page_row("library.thumbnail_cache").control_item.value, 5)
            Calls.clear()
            const rebuilt = page_row("library.thumbnail_cache")
            const link = test.findChild(rebuilt, "action_link")
            compare(test.findChild(rebuilt, "action_note").text, "1.5 GB used")
            compare(link.text, "Clear cache")
            mouseClick(link, 3, link.height / 2)
            compare(Calls.calls(), ["SettingsState.row_action(library.thumbnail_cache)"])
            // No cache yet: no link, no note.
            Calls.start_settings('{}', 2, 0)
            verify(!test.findChild(page_row("library.thumbnail_cache"), "action_link"))
        }

        function test_dropdown_pick_reports_the_position() {
            made.rows = [test.row_record({ key: "raw.default_preset", kind: 2, options: ["A", "-", "B"], index: 0 })]
            const dropdown = made.row_at(0).control_item
            compare(test.findChild(dropdown, "label").text, "A")
            mouseClick(dropdown)
            const popup = dropdown.open_popup
            verify(popup)
            tryCompare(popup, "opened", true)
            compare(popup.height, 77)
            compare([popup.x, popup.y, popup.width], [0, 34, 220])
            const separator = test.findChild(popup.contentItem, "row_1")
            compare(separator.height, 9)
            mouseClick(separator)
            compare(made.reports, [])
            mouseClick(test.findChild(popup.contentItem, "row_2"))
            compare(made.reports, ["chosen raw.default_preset 2"])
            tryVerify(() => dropdown.open_popup === null)
            // It keeps showing the pick until a new record arrives.
            compare(test.findChild(dropdown, "label").text, "B")
        }

        function test_second_click_closes_the_first_popup() {
            made.rows = [test.row_record({ kind: 2, options: ["A", "B", "C"], index: 2 })]
            const dropdown = made.row_at(0).control_item
            compare(test.findChild(dropdown, "label").text, "C")
            mouseClick(dropdown)
            const first = dropdown.open_popup
            tryCompare(first, "opened", true)
            mouseClick(dropdown)
            const second = dropdown.open_popup
            verify(second)
            verify(second !== first)
            tryCompare(second, "opened", true)
            tryVerify(() => first === null || !first.visible)
            second.close()
            tryVerify(() => dropdown.open_popup === null)
            compare(made.reports, [])
        }
    }
}
