import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Modal
import Vantrel.Settings

// The settings window in the modal layer, over the real globals; the editor's side is the
// recorder, which answers the window's callbacks with the real registry's rows of the page shown.
Item {
    id: root
    width: 1000
    height: 700

    property int about_bodies: 0
    property real about_height: 300

    ModalLayer {
        id: modal
        width: root.width
        height: root.height
        settings_window: Component {
            SettingsWindow {
                layer_width: modal.width
                layer_height: modal.height
                // Left empty to show that an empty slot shows nothing.
                presets_page: null
                about_page: Component {
                    Item {
                        objectName: "about_stand_in"
                        readonly property var layout_info: ({ minimum: 100, preferred: root.about_height, maximum: Infinity, stretch: 1 })
                        Component.onCompleted: root.about_bodies++
                        Component.onDestruction: root.about_bodies--
                    }
                }
            }
        }
        licences_window: Component {
            Rectangle {
                objectName: "licences_stand_in"
                signal close()
                color: "#202020"
            }
        }
    }

    // The same text as a page draws it, to hold the column's measure against.
    Text {
        id: drawn
        visible: false
        font.family: "Inter"
        font.pixelSize: 14
        wrapMode: Text.WordWrap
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
        name: "SettingsWindow"
        when: windowShown

        property var win: null

        function open_on(page) {
            SettingsState.settings_open = false
            SettingsState.settings_page = page
            Calls.start_settings_window("{}")
            SettingsState.settings_open = true
            win = root.find(modal, "settings_window")
            verify(win !== null)
        }

        function init() {
            root.width = 1000
            root.height = 700
            SettingsState.restore_confirming = false
            open_on(0)
            Calls.clear()
        }

        function cleanup() {
            DialogsState.licences_open = false
            root.about_height = 300
            SettingsState.settings_open = false
            SettingsState.settings_page = 0
        }

        function test_card_geometry_data() {
            return [
                { tag: "roomy window", w: 1000, h: 700, card: [120, 90, 760, 520] },
                { tag: "small window", w: 700, h: 500, card: [24, 32, 652, 436] },
            ]
        }

        function test_card_geometry(data) {
            root.width = data.w
            root.height = data.h
            const card = win.card
            compare([card.x, card.y, card.width, card.height], data.card)
            compare(win.navigation.height, data.card[3])
            compare(win.page_area.width, data.card[2] - win.navigation_width)
            // The body stands 28 px in from the page area's edges.
            compare(win.page_column.width, win.page_area.width)
            compare(win.body.x, 28)
            compare(win.body.width, win.page_area.width - 56)
        }

        function test_scrim_closes_and_the_card_does_not() {
            mouseClick(root, win.card.x + win.card.width / 2, win.card.y + win.card.height - 10)
            verify(SettingsState.settings_open)
            mouseClick(root, win.card.x + win.navigation_width / 2, win.card.y + win.card.height - 10)
            verify(SettingsState.settings_open)
            mouseClick(root, 10, 10)
            verify(!SettingsState.settings_open)
        }

        function test_close_button_closes() {
            const button = root.find(win.navigation, "close_button")
            mouseClick(button)
            verify(!SettingsState.settings_open)
        }

        function test_the_nine_pages_in_order() {
            compare(win.navigation.labels, ["Display", "RAW files", "Library", "Cloud", "Optional data", "Presets",
                                            "Edits", "Keyboard", "About"])
            for (let k = 0; k < 9; ++k) {
                const entry = win.navigation.entry(k)
                compare(entry.height, 30)
                compare(entry.selected, k === 0)
            }
        }

        function test_clicking_a_page_writes_it_and_refreshes_once() {
            mouseClick(win.navigation.entry(7))
            compare(SettingsState.settings_page, 7)
            compare(Calls.calls(), ["SettingsState.refresh_settings_rows()"])
            verify(win.navigation.entry(7).selected)
            verify(!win.navigation.entry(0).selected)
        }

        function test_each_opening_clears_the_restore_confirmation_and_reports() {
            SettingsState.restore_confirming = true
            SettingsState.settings_open = false
            SettingsState.settings_open = true
            verify(!SettingsState.restore_confirming)
            compare(Calls.calls(), ["SettingsState.settings_opened()"])
            // The preset confirmation is not cleared by an opening.
            SettingsState.pending_delete_preset = "Warm"
            SettingsState.settings_open = false
            SettingsState.settings_open = true
            compare(SettingsState.pending_delete_preset, "Warm")
            SettingsState.pending_delete_preset = ""
        }

        function test_option_pages_show_the_registry_rows() {
            for (const page of [0, 1, 2]) {
                mouseClick(win.navigation.entry(page))
                const body = win.body.item
                verify(body !== null)
                const list = body.list
                verify(list.count > 0, "page " + page)
                waitForItemPolished(list.row_at(0).parent)
                let sum = 0
                for (let i = 0; i < list.count; ++i) sum += list.row_at(i).implicitHeight
                compare(win.body.y, 8)
                compare(win.body.height, sum, "page " + page)
                compare(win.page_column.height, sum + 56)
                compare(win.page_area.contentHeight, sum + 56)
            }
        }

        function test_only_the_shown_body_exists() {
            mouseClick(win.navigation.entry(8))
            compare(root.about_bodies, 1)
            const display_rows = root.find(win.page_column, "page_options")
            compare(display_rows, null)
            // The about stand-in is measured and placed by the column.
            compare(win.body.y, 8)
            compare(win.body.height, 300)
            compare(win.page_column.height, 356)
            mouseClick(win.navigation.entry(1))
            compare(root.about_bodies, 0)
            verify(root.find(win.page_column, "raw_files_page") !== null)
            // An empty slot shows nothing: the column is its paddings.
            mouseClick(win.navigation.entry(5))
            compare(win.body.item, null)
            compare(win.page_column.height, 56)
            mouseClick(win.navigation.entry(8))
            compare(root.about_bodies, 1)
            SettingsState.settings_open = false
            compare(root.about_bodies, 0)
        }

        function test_the_licences_window_opens_over_it_and_keeps_its_place() {
            root.height = 500
            root.about_height = 900
            mouseClick(win.navigation.entry(8))
            compare(win.page_area.contentHeight, 956)
            win.page_area.contentY = 200
            const body = win.body.item
            DialogsState.licences_open = true
            verify(root.find(modal, "licences_stand_in") !== null)
            compare(root.find(modal, "settings_window"), win)
            compare(win.body.item, body)
            compare(win.page_area.contentY, 200)
            DialogsState.licences_open = false
            compare(SettingsState.settings_page, 8)
            compare(win.page_area.contentY, 200)
        }

        function test_pages_past_the_list_show_about() {
            open_on(9)
            verify(win.navigation.entry(8).selected)
            compare(root.about_bodies, 1)
            compare(win.body.item.objectName, "about_stand_in")
        }

        function test_the_column_measures_texts_as_they_are_drawn_data() {
            const sentence = "Rating, copying and exporting act on the open photo or the selected ones."
            return [
                { tag: "short", text: "Display", width: 400, size: 14, weight: 400, spacing: 0 },
                { tag: "wrapped", text: sentence, width: 180, size: 14, weight: 400, spacing: 0 },
                { tag: "narrow", text: sentence, width: 60, size: 14, weight: 400, spacing: 0 },
                { tag: "note", text: sentence, width: 150, size: 12, weight: 400, spacing: 0 },
                { tag: "heading", text: "CAMERA COLOUR PROFILES", width: 90, size: 11, weight: 700, spacing: 1 },
            ]
        }

        function test_the_column_measures_texts_as_they_are_drawn(data) {
            drawn.text = data.text
            drawn.width = data.width
            drawn.font.pixelSize = data.size
            drawn.font.weight = data.weight
            drawn.font.letterSpacing = data.spacing
            const text = { text: data.text, size: data.size, weight: data.weight, spacing: data.spacing }
            compare(PageColumnRules.text_height(text, data.width), drawn.height)
            verify(drawn.lineCount >= 1)
        }
    }
}
