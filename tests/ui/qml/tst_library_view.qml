import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Library

// The library screen over rows set from the test: which child the grid area shows, the grid's
// rows and clicks, the card panel, the empty-state texts and the eject notice.
Item {
    id: root
    width: 1000
    height: 700

    LibraryView {
        id: view
    }

    function photos(n) {
        const rows = []
        for (let i = 0; i < n; ++i)
            rows.push({ name: "IMG_" + i + ".jpg", status: 0, flag: 0, rating: 0, in_photo_library: false,
                        edited: false, is_raw: false, selected: false })
        return rows
    }

    TestCase {
        name: "LibraryView"
        when: windowShown

        function part(name) { return findChild(view, name) }
        function grid() { return part("library_grid") }
        // Rows that exist and show; rows_pooled: also those kept for reuse.
        function rows_made() {
            const g = grid()
            let n = 0
            const kids = grid().contentItem.children
            for (let i = 0; i < kids.length; ++i)
                if (kids[i].objectName === "library_row" && !kids[i].pooled
                        && kids[i].y + kids[i].height > g.contentY && kids[i].y < g.contentY + g.height) ++n
            return n
        }
        function rows_pooled() {
            let n = 0
            const kids = grid().contentItem.children
            for (let i = 0; i < kids.length; ++i)
                if (kids[i].objectName === "library_row") ++n
            return n
        }
        function cell_at(index) {
            const g = grid()
            const columns = g.columns
            const x = g.metrics.padding + (index % columns + 0.5) * g.cell_width
            const y = (Math.floor(index / columns) + 0.5) * g.row_height - (g.contentY - g.originY)
            return { x: x, y: view.grid_top + y }
        }

        function init() {
            Calls.start_library()
            LibraryState.grid_items.set_rows([])
            LibraryState.card_facts.set_rows([])
            LibraryState.has_card_facts = false
            LibraryState.folder = ""
            LibraryState.reading_folder = false
            LibraryState.settings_hint = ""
            LibraryState.settings_hint_detail = ""
            LibraryState.show_open_settings = false
            LibraryState.photo_count = 0
            LibraryState.cards_as_collections = true
            LibraryState.importing = false
            LibraryState.eject_state = 0
            LibraryState.eject_name = ""
            LibraryState.folder_present = true
            LibraryState.card_removed = false
            LibraryState.focus_index = -1
            grid().skip_scroll_once = false
            view.bottom_inset = 0
            view.right_band = 0
            grid().contentY = 0
        }

        function test_children_data() {
            return [
                { tag: "no folder", folder: "", photos: 0, shows: "library_empty", top: 0 },
                { tag: "photos", folder: "/p", photos: 3, shows: "library_grid", top: 50 },
                { tag: "message over empty grid", folder: "/p", photos: 0, hint: "No access", shows: "library_message", top: 50 },
                { tag: "message even without folder", folder: "", photos: 0, hint: "No access", shows: "library_message", top: 0 },
                { tag: "photos win over the message", folder: "/p", photos: 2, hint: "No access", shows: "library_grid", top: 50 },
                { tag: "reading", folder: "/p", photos: 0, reading: true, shows: "library_reading", top: 50 },
                { tag: "empty folder", folder: "/p", photos: 0, shows: "library_empty", top: 50 },
                { tag: "card", folder: "/media/CARD", photos: 1, card: true, shows: "library_grid", card_top: true },
            ]
        }
        function test_children(data) {
            LibraryState.folder = data.folder
            LibraryState.grid_items.set_rows(root.photos(data.photos))
            LibraryState.settings_hint = data.hint ?? ""
            LibraryState.reading_folder = !!data.reading
            if (data.card) {
                LibraryState.card_facts.set_rows([{ contents: "1 photo", space: "1 GB free of 2 GB", space_used: 0.5 }])
                LibraryState.has_card_facts = true
            }
            const names = ["library_grid", "library_message", "library_reading", "library_empty"]
            for (const n of names)
                compare(part(n).visible, n === data.shows, n)
            compare(part("card_panel").visible, !!data.card)
            const top = data.card_top ? 50 + part("card_panel").height + 24 : data.top
            compare(view.grid_top, top)
            compare(part(data.shows).y, top)
            if (data.reading) compare(part("reading_text").text, "Reading /p…")
        }

        function test_empty_texts_data() {
            return [
                { tag: "no folder", folder: "", title: "Bring in your photos",
                  body: "Open a folder of JPEG, PNG, TIFF or RAW files, or pick one in the sidebar.", button: true },
                { tag: "filtered", folder: "/p", count: 4, card: true, title: "No matching photos",
                  body: "Nothing in this folder matches the search or the type filter." },
                { tag: "empty card", folder: "/c", card: true, title: "No photos on this card",
                  body: "Photos the camera takes appear here." },
                { tag: "card folders", folder: "/c", card: true, collections: false, title: "The photos are in the card's folders",
                  body: "Open DCIM in the locations list to see them." },
                { tag: "empty folder", folder: "/home/a/Empty", title: "No photos in /home/a/Empty",
                  body: "Choose a folder with JPEG, PNG, TIFF or RAW files (e.g. DNG).", hint: true },
                // A card taken out while it was open, and a folder that went: the grid says why it
                // is empty, whatever the card panel and the filters said before.
                { tag: "card taken out", folder: "CARD2", count: 4, gone: true, card_removed: true,
                  title: "The memory card was taken out",
                  body: "Put the card back in to see its photos, or pick another location in the sidebar." },
                { tag: "folder gone", folder: "Trip", gone: true, title: "Trip is gone",
                  body: "It was moved, deleted or unmounted. Pick another location in the sidebar." },
                { tag: "ejected card", folder: "CARD2", gone: true, card_removed: false, eject: 2,
                  title: "No photos in CARD2", body: "Choose a folder with JPEG, PNG, TIFF or RAW files (e.g. DNG).",
                  hint: true },
            ]
        }
        function test_empty_texts(data) {
            LibraryState.folder = data.folder
            LibraryState.photo_count = data.count ?? 0
            LibraryState.cards_as_collections = data.collections ?? true
            if (data.card) {
                LibraryState.card_facts.set_rows([{ contents: "", space: "" }])
                LibraryState.has_card_facts = true
            }
            LibraryState.folder_present = !data.gone
            LibraryState.card_removed = !!data.card_removed
            LibraryState.eject_state = data.eject ?? 0
            compare(part("empty_title").text, data.title)
            compare(part("empty_body").text, data.body)
            compare(part("open_folder_button").visible, !!data.button)
            // An empty folder names the keys that open another, as the welcome does.
            Calls.start_keymap()
            compare(part("shortcut_hint").visible, !!(data.button || data.hint))
            if (data.hint) {
                compare(part("open_folder_key").key, "Ctrl+O")
                compare(part("shortcut_lead").text, "Press")
                compare(part("shortcut_tail").text, "to open another folder")
            }
            if (data.button) {
                // "or press" and the keys as the Keyboard page writes them, not "Ctrl-o".
                Calls.start_keymap()
                verify(part("shortcut_hint").visible)
                compare(part("open_folder_key").key, "Ctrl+O")
                mouseClick(part("open_folder_button"))
                compare(Calls.calls(), ["LibraryState.open_folder_clicked()"])
            }
        }

        function test_message_and_settings_button() {
            LibraryState.settings_hint = "Photos can't be read"
            LibraryState.settings_hint_detail = "Allow access in the settings."
            compare(part("message_title").text, "Photos can't be read")
            compare(part("message_body").text, "Allow access in the settings.")
            verify(part("message_body").width <= 460)
            compare(part("open_settings_button").parent.visible, false)
            LibraryState.show_open_settings = true
            verify(part("open_settings_button").parent.visible)
            SettingsState.settings_open = false
            mouseClick(part("open_settings_button"))
            verify(SettingsState.settings_open)
            SettingsState.settings_open = false
        }

        function test_card_panel_data() {
            return [
                { tag: "idle", facts: { serial: "X1", firmware: "", lens: "", contents: "12 photos", taken: "", space: "3 GB free of 8 GB", space_used: 0.625 },
                  importing: false, eject: 0, serial: true, firmware: false, space: true, bar: true, import: true, eject_text: "Eject", eject_enabled: true },
                { tag: "no total size", facts: { contents: "1", space: "3 GB free", space_used: -1 },
                  importing: false, eject: 0, serial: false, space: true, bar: false, import: true, eject_text: "Eject", eject_enabled: true },
                { tag: "not a number", facts: { contents: "1", space: "3 GB free", space_used: NaN },
                  importing: false, eject: 0, space: true, bar: false, import: true, eject_text: "Eject", eject_enabled: true },
                { tag: "importing", facts: { contents: "1", space: "3 GB free", space_used: 0.2 },
                  importing: true, eject: 0, space: false, import: false, eject_text: "Eject", eject_enabled: false },
                { tag: "ejecting", facts: { contents: "1", space: "" },
                  importing: false, eject: 1, space: false, import: true, eject_text: "Ejecting…", eject_enabled: false },
            ]
        }
        function test_card_panel(data) {
            const panel = part("card_panel")
            LibraryState.folder = "/media/CARD"
            LibraryState.grid_items.set_rows(root.photos(2))
            // The title names the cameras that filled the card, not the card's folder.
            LibraryState.card_facts.set_rows([Object.assign({ cameras: "X-T5 \u00b7 X100V" }, data.facts)])
            LibraryState.has_card_facts = true
            LibraryState.importing = data.importing
            LibraryState.import_progress = 0.5
            LibraryState.import_progress_text = "3 of 6"
            LibraryState.eject_state = data.eject
            compare(findChild(panel, "card_title").text, "X-T5 \u00b7 X100V")
            compare(findChild(panel, "fact_serial").visible, !!data.serial)
            compare(findChild(panel, "fact_firmware").visible, !!data.firmware)
            compare(findChild(panel, "space_part").visible, data.space)
            if (data.space) compare(findChild(panel, "space_bar").visible, data.bar)
            compare(findChild(panel, "importing_part").visible, data.importing)
            compare(findChild(panel, "import_button").visible, data.import)
            compare(findChild(panel, "stop_button").visible, data.importing)
            compare(findChild(panel, "eject_button").text, data.eject_text)
            compare(findChild(panel, "eject_button").enabled, data.eject_enabled)
            if (!data.eject) {
                mouseClick(findChild(panel, data.importing ? "stop_button" : "import_button"))
                if (!data.importing) mouseClick(findChild(panel, "eject_button"))
                compare(Calls.calls().filter(c => !c.startsWith("LibraryState.set_visible_range")),
                        data.importing ? ["LibraryState.stop_import()"]
                                       : ["LibraryState.import_clicked()", "LibraryState.eject_folder_volume()"])
            }
        }

        function test_card_fact_lines() {
            const panel = part("card_panel")
            LibraryState.folder = "/media/CARD"
            LibraryState.grid_items.set_rows(root.photos(2))
            const lens = "XF16-80mmF4 R OIS WR with a name far too long for the line it stands in, ".repeat(3)
            LibraryState.card_facts.set_rows([{ cameras: "X-T5", serial: "", firmware: "2.10", lens: lens,
                                                contents: "12 photos", taken: "", space: "" }])
            LibraryState.has_card_facts = true
            const middle_width = panel.width - 356
            const firmware = findChild(panel, "fact_firmware"), last_lens = findChild(panel, "fact_lens")
            // Without a serial, the firmware starts the line; the lens gives way and elides, its
            // caption whole, and the line ends inside the middle column.
            compare(firmware.x, 0)
            compare(last_lens.x, firmware.width + 32)
            verify(last_lens.x + last_lens.width <= middle_width + 0.5, last_lens.x + last_lens.width + " > " + middle_width)
            verify(last_lens.width >= last_lens.min_width)
            verify(findChild(last_lens, "fact_value").truncated)
            // An empty first line keeps both 14 px gaps around it.
            LibraryState.card_facts.set_rows([{ cameras: "", contents: "1 photo" }])
            const first = findChild(panel, "first_fact_line"), second = findChild(panel, "second_fact_line")
            compare(first.height, 0)
            compare(second.y - first.y, 14)
            compare(first.y, findChild(panel, "card_title").height + 14)
        }

        function test_eject_notice_data() {
            return [
                { tag: "ejecting", cell: 1, state: 1, label: "EJECTING", message: "Ejecting CARD…", spinner: true },
                { tag: "ejected", cell: 2, state: 2, label: "EJECTED", message: "CARD can be removed safely.", icon: true },
                { tag: "no name", cell: 3, state: 1, name: "", label: "EJECTING", message: "Ejecting …", spinner: true },
                { tag: "other value", cell: 4, state: 5, label: "EJECTED", message: "CARD can be removed safely." },
            ]
        }
        function test_eject_notice(data) {
            LibraryState.folder = "/media/CARD"
            LibraryState.grid_items.set_rows(root.photos(10))
            LibraryState.eject_name = data.name ?? "CARD"
            LibraryState.eject_state = data.state
            const notice = part("eject_notice")
            verify(notice)
            compare(notice.width, view.width)
            compare(notice.height, view.height)
            compare(findChild(notice, "eject_label").text, data.label)
            compare(findChild(notice, "eject_message").text, data.message)
            compare(findChild(notice, "eject_spinner").visible, !!data.spinner)
            compare(findChild(notice, "eject_icon").visible, !!data.icon)
            // Presses over the grid stop at the notice.
            wait(0)
            Calls.clear()
            const at = cell_at(data.cell)
            mouseClick(root, at.x, at.y)
            compare(Calls.calls(), [])
            LibraryState.eject_state = 0
            tryVerify(() => part("eject_notice") === null)
            mouseClick(root, at.x, at.y)
            compare(Calls.calls(), ["LibraryState.photo_clicked(" + data.cell + ", 0, 0)"])
        }

        function test_clicks() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(20))
            compare(grid().columns, 5)
            const a = cell_at(2), b = cell_at(3)
            mouseClick(root, a.x, a.y)
            mouseClick(root, a.x, a.y)
            mouseClick(root, b.x, b.y)
            mouseClick(root, b.x, b.y, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(root, b.x, b.y)
            mouseClick(root, a.x, a.y, Qt.LeftButton, Qt.ControlModifier | Qt.ShiftModifier)
            compare(Calls.calls().filter(c => !c.startsWith("LibraryState.set_visible_range")), [
                "LibraryState.photo_clicked(2, 0, 0)",
                "LibraryState.open_in_editor(2)",
                "LibraryState.photo_clicked(3, 0, 0)",
                "LibraryState.photo_clicked(3, 1, 0)",
                "LibraryState.photo_clicked(3, 0, 0)",
                "LibraryState.photo_clicked(2, 1, 1)",
            ])
        }

        function test_many_photos_make_few_rows() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(5000))
            const g = grid()
            const bound = Math.ceil(g.height / g.row_height) + 2
            tryVerify(() => Calls.calls().indexOf("LibraryState.set_visible_range(0, 20)") >= 0)
            verify(rows_made() <= bound, rows_made() + " rows")
            g.positionViewAtEnd()
            tryVerify(() => rows_made() <= bound + 2, 2000, "rows at the end")
            tryVerify(() => Calls.calls().indexOf("LibraryState.set_visible_range(4980, 5000)") >= 0, 2000,
                      String(Calls.calls().slice(-1)))
            g.positionViewAtBeginning()
            tryVerify(() => rows_made() <= bound + 2, 2000, "rows back at the start")
            for (const n of [30, 5000, 3]) {
                LibraryState.grid_items.set_rows(root.photos(n))
                tryVerify(() => rows_made() <= bound + 2, 2000, "rows after " + n)
            }
            // Nothing leaks: what was made stays within two screenfuls.
            verify(rows_pooled() <= 2 * bound + 1, rows_pooled() + " rows made")
            // The last filter left one row: nothing may stay scrolled.
            compare(g.contentY - g.originY, 0)
        }

        function test_scroll_bar_shows_the_place_and_drags_through_thousands() {
            LibraryState.folder = "/p"
            const g = grid()
            const bar = part("grid_scroll_bar")
            const track = findChild(bar, "scroll_track")
            const handle = findChild(bar, "scroll_handle")
            // A screenful of photos: nothing to show.
            LibraryState.grid_items.set_rows(root.photos(5))
            verify(!track.visible)
            LibraryState.grid_items.set_rows(root.photos(5000))
            tryVerify(() => track.visible)
            compare(bar.y, view.grid_top)
            compare(bar.height, g.height)
            compare(track.x, g.width - 9)
            // The rows are the whole content: 1000 rows of 5.
            fuzzyCompare(bar.content_length, 1000 * g.row_height, 0.5)
            compare(handle.height, 24)
            // Scrolled halfway, the handle stands halfway down its travel.
            g.contentY = (bar.content_length - g.height) / 2
            fuzzyCompare(handle.y, (track.height - 24) / 2, 0.5)
            // Dragging the handle to the foot of the track shows the last photos.
            Calls.clear()
            mouseMove(track, 4, handle.y + 10)
            mousePress(track, 4, handle.y + 10)
            mouseMove(track, 4, track.height + 50)
            mouseRelease(track, 4, track.height + 50)
            fuzzyCompare(g.contentY - g.originY, bar.content_length - g.height, 0.5)
            tryVerify(() => Calls.calls().indexOf("LibraryState.set_visible_range(4980, 5000)") >= 0, 2000,
                      String(Calls.calls()))
        }

        // The window's resize band along the right edge: the track stands left of it, its handle
        // in the rows' margin, and drags from there.
        function test_scroll_bar_keeps_clear_of_the_resize_band() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(5000))
            view.right_band = 5
            const g = grid()
            const bar = part("grid_scroll_bar")
            const track = findChild(bar, "scroll_track")
            const handle = findChild(bar, "scroll_handle")
            tryVerify(() => track.visible)
            // 1 px from the band, as the track keeps from any list's edge.
            compare(track.mapToItem(view, track.width, 0).x, view.width - 5 - 1)
            verify(handle.mapToItem(view, 0, 0).x >= view.width - 12, "past the last cell, in the rows' margin")
            mouseMove(track, 5, handle.y + 10)
            tryVerify(() => handle.width === 6)
            verify(handle.mapToItem(view, handle.width, 0).x <= view.width - 5)
            // A drag of a quarter of the travel moves the rows a quarter of the way.
            const travel = track.height - handle.height
            mousePress(track, 5, handle.y + 10)
            mouseMove(track, 5, handle.y + 10 + travel / 4)
            mouseRelease(track, 5, handle.y + 10 + travel / 4)
            fuzzyCompare(g.contentY - g.originY, (bar.content_length - g.height) / 4, g.row_height)
        }

        function test_bottom_inset_stays_free_below_the_last_row() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(500))
            const g = grid()
            view.bottom_inset = 40
            g.contentY = 1e6
            g.returnToBounds()
            tryVerify(() => Math.abs(g.contentY - g.originY - (100 * g.row_height + 40 - g.height)) < 0.5, 2000,
                      String(g.contentY))
            fuzzyCompare(part("grid_scroll_bar").content_length, 100 * g.row_height + 40, 0.5)
            view.bottom_inset = 0
            tryVerify(() => Math.abs(g.contentY - g.originY - (100 * g.row_height - g.height)) < 0.5, 2000,
                      "the end moves back when the inset goes")
        }

        // Cells that show a photo, by photo index.
        function cells_shown() {
            const out = {}
            const kids = grid().contentItem.children
            for (let i = 0; i < kids.length; ++i) {
                if (kids[i].objectName !== "library_row" || kids[i].pooled) continue
                for (let j = 0; j < kids[i].children.length; ++j) {
                    const c = kids[i].children[j]
                    if (c.objectName === "library_cell" && c.visible) out[c.photo] = c
                }
            }
            return out
        }

        function test_a_changed_row_redraws_only_its_cell() {
            LibraryState.folder = "/p"
            const rows = root.photos(20)
            LibraryState.grid_items.set_rows(rows)
            tryVerify(() => Object.keys(cells_shown()).length === 20)
            const shown = cells_shown()
            const read = []
            const watchers = []
            for (const p in shown) {
                const w = () => read.push(Number(p))
                shown[p].itemChanged.connect(w)
                watchers.push([shown[p], w])
            }
            rows[7].rating = 3
            rows[8].status = 1
            LibraryState.grid_items.set_rows(rows)
            compare(read.sort((a, b) => a - b), [7, 8])
            compare(shown[7].item.rating, 3)
            compare(shown[8].item.status, 1)
            // A row added: every cell reads its row again.
            read.length = 0
            LibraryState.grid_items.set_rows(root.photos(21))
            verify(read.length >= 20, read.length + " cells read")
            for (const [c, w] of watchers) c.itemChanged.disconnect(w)
        }

        // Rows on screen that have their cells, and the names those cells show.
        function rows_filled_on_screen() {
            const g = grid()
            let filled = 0, on_screen = 0
            const kids = g.contentItem.children
            for (let i = 0; i < kids.length; ++i) {
                const r = kids[i]
                if (r.objectName !== "library_row" || r.pooled || r.y + r.height <= g.contentY || r.y >= g.contentY + g.height)
                    continue
                ++on_screen
                if (r.filled) ++filled
            }
            return { filled: filled, on_screen: on_screen }
        }
        function names_shown() {
            const shown = cells_shown()
            return Object.keys(shown).map(p => shown[p].item.name).sort()
        }

        function test_a_screenful_fills_over_turns_and_the_last_rows_win() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows([])
            wait(100)
            LibraryState.grid_items.set_rows(root.photos(5000))
            const first = rows_filled_on_screen()
            verify(first.on_screen >= 4, first.on_screen + " rows on screen")
            verify(first.filled >= 1 && first.filled <= grid().rows_filled_per_turn,
                   first.filled + " rows filled at once")
            tryVerify(() => rows_filled_on_screen().filled === rows_filled_on_screen().on_screen, 2000,
                      "every row on screen gets its cells")
            verify(Object.keys(cells_shown()).length >= 20)

            // New rows while the grid still fills: only the new names show, every row of them.
            const other = root.photos(5000).map(r => Object.assign({}, r, { name: "other_" + r.name }))
            LibraryState.grid_items.set_rows([])
            LibraryState.grid_items.set_rows(root.photos(5000))
            LibraryState.grid_items.set_rows([])
            LibraryState.grid_items.set_rows(other)
            tryVerify(() => rows_filled_on_screen().filled === rows_filled_on_screen().on_screen, 2000,
                      "every row of the new rows gets its cells")
            const names = names_shown()
            verify(names.length >= 20, names.length + " cells")
            verify(names.every(n => n.startsWith("other_")), String(names))
            const expected = other.slice(0, names.length).map(r => r.name).sort()
            compare(names, expected)
        }

        function test_scroll_to_current() {
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(500))
            const g = grid()
            LibraryState.focus_index = 400
            tryVerify(() => g.contentY - g.originY > 0)
            const row_top = 80 * g.row_height
            const shown = g.contentY - g.originY
            verify(row_top >= shown && row_top + g.row_height <= shown + g.height)
            const kept = g.contentY
            LibraryState.focus_index = -1
            wait(0)
            compare(g.contentY, kept)
        }

        // A size step changes the rows under a scrolled grid: the offset stays (within the new
        // content), and the current photo, on screen before, is on screen after.
        function test_size_step_keeps_the_place_data() {
            // 500 photos, scrolled to row 40 of step 1 (5 columns of 174 px rows).
            return [
                { tag: "larger, current moves off", from: 1, to: 2, row: 40, current: 205 },
                { tag: "larger, current elsewhere", from: 1, to: 2, row: 40, current: 3 },
                { tag: "smaller, current moves off", from: 1, to: 0, row: 40, current: 200 },
                { tag: "smaller, current elsewhere", from: 1, to: 0, row: 40, current: 499 },
                // At the foot of the tallest layout: the shortest ends far above, so clamped.
                { tag: "smallest from the foot", from: 3, to: 0, row: 1e6, current: 499 },
            ]
        }
        function test_size_step_keeps_the_place(data) {
            view.size_step = data.from
            LibraryState.folder = "/p"
            LibraryState.grid_items.set_rows(root.photos(500))
            const g = grid()
            const offset = () => g.contentY - g.originY
            const last_offset = () => Math.ceil(500 / g.columns) * g.row_height - g.height
            const on_screen = (index) => {
                const top = Math.floor(index / g.columns) * g.row_height
                return top + g.row_height > offset() + 0.5 && top < offset() + g.height - 0.5
            }
            LibraryState.focus_index = data.current
            wait(0)
            g.contentY = Math.min(data.row * g.row_height, last_offset()) + g.originY
            wait(0)
            const before = offset()
            const seen = on_screen(data.current)

            view.size_step = data.to
            wait(0)
            const kept = Math.min(before, last_offset())
            if (seen) verify(on_screen(data.current), "photo " + data.current + " left the screen at " + offset())
            else fuzzyCompare(offset(), kept, 0.5)
            // Bringing the photo back moves no more than it must: it stands at an edge of the view.
            if (seen && Math.abs(offset() - kept) > 0.5) {
                const top = Math.floor(data.current / g.columns) * g.row_height
                verify(Math.abs(top - offset()) < 0.5 || Math.abs(top + g.row_height - offset() - g.height) < 0.5,
                       "moved to " + offset() + " for a row at " + top)
            }
            if (data.row > 1000) fuzzyCompare(offset(), last_offset(), 0.5)
            view.size_step = 1
        }
    }
}
