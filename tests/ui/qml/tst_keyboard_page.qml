import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Settings

// The Keyboard page over the keymap the window publishes.
Item {
    id: root
    width: 700
    height: 900

    Flickable {
        anchors.fill: parent
        contentHeight: page.height

        KeyboardPage {
            id: page
            x: 28
            width: 500
            height: layout_info.preferred
        }
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    TestCase {
        name: "KeyboardPage"
        when: windowShown

        function entry(i) { return page.entries.itemAt(i) }
        function shortcut_row(i) { return find(entry(i), "row_slot").item }

        function set_pair(control, shift) {
            const pair = WindowState.toggle_select_modifiers
            pair.control = control
            pair.shift = shift
            WindowState.toggle_select_modifiers = pair
        }

        // Whether "or" shows before each chord of a row.
        function ors_of(row) {
            const out = []
            const children = row.keys_box.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].key !== undefined) out.push(find(children[i], "or").visible)
            return out
        }

        function init() {
            Calls.start_keymap()
            settle()
        }

        // The page's stacks place their children when they are polished.
        function settle() {
            waitForItemPolished(find(page, "stack"))
        }

        function cleanup() {
            WindowState.primary_modifier_label = "Ctrl"
            set_pair(true, false)
        }

        function test_every_shortcut_of_the_keymap() {
            compare(page.entries.count, 60)
            let headings = 0
            for (let i = 0; i < 60; ++i) {
                const e = entry(i)
                if (e.is_heading) {
                    ++headings
                    compare(find(e, "row_slot").item, null)
                    compare(e.height, find(e, "section_title").height + 16)
                } else {
                    compare(e.height, 30)
                }
            }
            compare(headings, 7)
            compare(find(entry(0), "section_title").text, "GENERAL")
            compare(find(shortcut_row(1), "label").text, "Settings")
            compare(find(shortcut_row(1), "chord").text, "Ctrl+,")
            // Consecutive action rows stand 36 px apart.
            compare(entry(2).y - entry(1).y, 36)
        }

        function test_or_stands_before_the_second_and_later_chords_only() {
            let redo = -1
            for (let i = 0; i < page.entries.count; ++i)
                if (WindowState.shortcut_entries.at(i).label === "Redo") redo = i
            verify(redo > 0)
            const keys = shortcut_row(redo).keys_box
            compare(ors_of(shortcut_row(redo)), [false, true])
            // The keys sit flush right; the label ends 12 px before them.
            compare(keys.x + keys.width, 500)
            compare(find(shortcut_row(redo), "label").width, keys.x - 12)
        }

        function test_made_up_entries_data() {
            return [
                { tag: "no chord keeps the gap", entries: [{ heading: "", label: "Nothing bound", keys: [] }],
                  heading: false, ors: [], label_width: 500 - 12 },
                { tag: "three chords", entries: [{ heading: "", label: "Three", keys: ["A", "B", "C"] }],
                  heading: false, ors: [false, true, true] },
                { tag: "a heading hides the rest", entries: [{ heading: "EXTRA", label: "Hidden", keys: ["X"] }],
                  heading: true },
            ]
        }

        function test_made_up_entries(data) {
            WindowState.shortcut_entries.set_rows(data.entries)
            settle()
            compare(page.entries.count, 1)
            const e = entry(0)
            compare(e.is_heading, data.heading)
            if (data.heading) {
                compare(find(e, "row_slot").item, null)
                compare(find(e, "section_title").text, "EXTRA")
                return
            }
            const row = shortcut_row(0)
            compare(ors_of(row), data.ors)
            if (data.label_width !== undefined) compare(find(row, "label").width, data.label_width)
        }

        function test_no_entries_leaves_the_lead_over_the_mouse_heading() {
            WindowState.shortcut_entries.set_rows([])
            settle()
            const lead = find(page, "lead")
            compare(find(page, "mouse_heading").y, lead.y + lead.height + 6)
            compare(page.layout_info.preferred, page.height)
        }

        function test_the_six_gestures() {
            const texts = []
            for (let i = 0; i < page.gestures.count; ++i) {
                const g = page.gestures.itemAt(i)
                compare(g.height, 30)
                texts.push(find(g, "action").text + " | " + find(g, "gesture").text)
            }
            compare(texts, ["Add to or remove from the selection | Ctrl-click", "Select a range | Shift-click",
                            "Pan with the mouse wheel | Shift-scroll", "Brush size while painting | Ctrl-scroll",
                            "Brush hardness while painting | Ctrl+Shift-scroll", "Zoom to a point and back | Double-click"])
        }

        function test_gestures_follow_the_labels_and_pairs() {
            WindowState.primary_modifier_label = ""
            compare(find(page.gestures.itemAt(0), "gesture").text, "-click")
            set_pair(false, false)
            compare(find(page.gestures.itemAt(0), "gesture").text, "click")
            compare(find(page.gestures.itemAt(5), "gesture").text, "Double-click")
        }

        function test_the_page_is_as_tall_as_its_stack() {
            const last = page.gestures.itemAt(5)
            compare(last.mapToItem(page, 0, 0).y + 30, page.layout_info.preferred)
        }
    }
}
