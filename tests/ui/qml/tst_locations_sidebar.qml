import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Library

// The locations panel with the real globals: the entries' pieces by record, where clicks go,
// the group titles, the footer's progress lines and the body row's split.
Item {
    id: test
    width: 900
    height: 600

    LocationsSidebar {
        id: sidebar
        width: 900
        height: 600
    }

    readonly property var list: find(sidebar, "locations_list")

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // A row as the library writes it.
    function entry(name, fields) {
        const row = { count: "", name: name, label: "", depth: 0, icon: 0, is_open: false, ejectable: false,
                      ejecting: false, expandable: false, expanded: false, is_header: false }
        for (const key in fields)
            row[key] = fields[key]
        return row
    }
    function title(name) { return entry(name, { is_header: true }) }

    // The list's drawn items, top to bottom: only those of rows in view exist.
    function drawn(item, out) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.is_header !== undefined && child.item !== undefined) {
                if (child.visible)
                    out.push(child)
            } else {
                drawn(child, out)
            }
        }
        return out
    }
    function items() {
        return drawn(find(list, "list_area"), []).sort((a, b) => a.y - b.y)
    }
    function row_of(item) { return find(item, "location_row") }
    function piece(item, name) { return find(item, name) }

    TestCase {
        name: "LocationsSidebar"
        when: windowShown

        function init() {
            Calls.start_locations()
            LibraryState.thumbnails_done = 0
            LibraryState.thumbnails_total = 0
            FilmState.downloading = false
        }

        function cleanup() {
            LibraryState.locations.set_rows([])
            sidebar.wide_layout = false
            sidebar.bottom_inset = 0
            LibraryState.thumbnails_done = 0
            LibraryState.thumbnails_total = 0
            FilmState.downloading = false
            FilmState.vendor_name = ""
            FilmState.download_progress = 0
            PlatformState.alternate_palette = false
        }

        function test_body_row_split() {
            compare(list.x, 0)
            compare(list.width, 240)
            const place = find(sidebar, "library_place")
            compare(place.x, 240)
            compare(place.width, 660)
            sidebar.wide_layout = true
            compare(list.width, 260)
            compare(place.x, 260)
            compare(place.width, 640)
            // The library view gets the wide layout (larger cells) and the bottom inset.
            const view = find(sidebar, "library_view")
            verify(view.wide_layout)
            sidebar.bottom_inset = 20
            compare(view.bottom_inset, 20)
        }

        function test_entry_pieces_follow_the_record_data() {
            return [
                { tag: "plain folder", row: entry("Trips", {}), chevron: false, icon: "folder", detail: "", notice: false, spinner: false, eject: false },
                { tag: "open folder", row: entry("Trips", { is_open: true }), chevron: false, icon: "folder-open", detail: "", notice: false, spinner: false, eject: false },
                { tag: "with subfolders", row: entry("Pictures", { icon: 4, expandable: true, count: "12" }), chevron: true, icon: "image", detail: "12", notice: false, spinner: false, eject: false },
                { tag: "removable card", row: entry("CARD", { icon: 3, ejectable: true }), chevron: false, icon: "sd-card", detail: "", notice: false, spinner: false, eject: true },
                { tag: "ejecting card", row: entry("CARD", { icon: 3, ejectable: true, ejecting: true }), chevron: false, icon: "sd-card", detail: "", notice: false, spinner: true, eject: false },
                { tag: "ejecting fixed drive", row: entry("Disk", { icon: 2, ejecting: true }), chevron: false, icon: "hard-drive", detail: "", notice: false, spinner: true, eject: false },
                { tag: "cloud with notice", row: entry("Drive", { icon: 5, label: "Cloud" }), chevron: false, icon: "cloud", detail: "", notice: true, spinner: false, eject: false },
                { tag: "kind 7", row: entry("Odd", { icon: 7 }), chevron: false, icon: "folder", detail: "", notice: false, spinner: false, eject: false },
                { tag: "kind 255 current", row: entry("Odd", { icon: 255, is_open: true }), chevron: false, icon: "folder-open", detail: "", notice: false, spinner: false, eject: false },
            ]
        }
        function test_entry_pieces_follow_the_record(data) {
            LibraryState.locations.set_rows([data.row])
            waitForRendering(list)
            const item = items()[0]
            const row = row_of(item)
            compare(item.height, 28)
            compare(piece(row, "chevron").visible, data.chevron)
            // The chevron box keeps its 16 px with or without the chevron.
            compare(piece(row, "chevron_box").width, 16)
            compare(piece(row, "location_icon").x, 22)
            compare(String(piece(row, "location_icon").source), "qrc:/vantrel/icons/" + data.icon + ".svg")
            compare(piece(row, "detail_place").item ? piece(row, "detail_place").item.text : "", data.detail)
            compare(piece(row, "notice_place").item !== null, data.notice)
            compare(piece(row, "spinner_place").item !== null, data.spinner)
            compare(piece(row, "eject_place").item !== null, data.eject)
            compare(piece(row, "name").font.weight, data.row.is_open ? 600 : 400)
        }

        function test_icon_colours() {
            LibraryState.locations.set_rows([entry("CARD", { icon: 3 }), entry("CARD", { icon: 3, is_open: true }),
                                             entry("Home", { icon: 1 })])
            waitForRendering(list)
            const icon = i => piece(row_of(items()[i]), "location_icon")
            compare(icon(0).color, PlatformState.blue)
            compare(icon(1).color, PlatformState.accent_hover)
            compare(icon(2).color, Qt.color("#b6b3a8"))
            PlatformState.alternate_palette = true
            compare(icon(0).color, Qt.color("#70c6ec"))
            compare(icon(1).color, Qt.color("#edc47b"))
        }

        function test_depth_indents_up_to_ten_levels() {
            LibraryState.locations.set_rows([entry("a", { depth: 1 }), entry("b", { depth: 4 }), entry("c", { depth: 10 }),
                                             entry("d", { depth: 12 })])
            waitForRendering(list)
            compare(piece(row_of(items()[0]), "chevron_box").x, 16)
            compare(piece(row_of(items()[1]), "chevron_box").x, 58)
            // Past the fourth level of the 215 px rows a level adds 4 px, so names keep room.
            compare(piece(row_of(items()[2]), "chevron_box").x, 82)
            compare(piece(row_of(items()[3]), "chevron_box").x, 82)
            compare(piece(row_of(items()[2]), "name").elide, Text.ElideMiddle)
        }

        function test_clicks_go_to_their_callbacks() {
            LibraryState.locations.set_rows([title("LOCAL"), entry("Pictures", { expandable: true }), entry("Trips", {}),
                                             entry("Drive", { label: "Cloud" }),
                                             title("REMOVABLE MEDIA"), entry("CARD", { icon: 3, ejectable: true })])
            waitForRendering(list)
            const it = items()
            // Chevron of a folder with subfolders: only the toggle.
            mouseClick(piece(row_of(it[1]), "chevron_box"))
            compare(Calls.calls(), ["LibraryState.toggle_location(1)"])
            Calls.clear()
            // Chevron box without subfolders: the click opens the folder.
            mouseClick(piece(row_of(it[2]), "chevron_box"))
            compare(Calls.calls(), ["LibraryState.open_folder(2)"])
            Calls.clear()
            mouseClick(it[1], 120, 14)
            compare(Calls.calls(), ["LibraryState.open_folder(1)"])
            Calls.clear()
            // The notice icon swallows its click.
            mouseClick(piece(row_of(it[3]), "notice_place").item)
            compare(Calls.calls(), [])
            mouseClick(piece(row_of(it[5]), "eject_place").item)
            compare(Calls.calls(), ["LibraryState.eject_card(5)"])
            Calls.clear()
            // Titles take no click.
            mouseClick(it[0])
            mouseClick(it[4])
            compare(Calls.calls(), [])
            mouseClick(find(list, "open_button"))
            compare(Calls.calls(), ["LibraryState.open_folder_clicked()"])
        }

        function test_titles_are_inert_headings() {
            LibraryState.locations.set_rows([title("LOCAL"), entry("Home", { icon: 1 })])
            waitForRendering(list)
            const it = items()
            compare(it[0].height, 26)
            const heading = piece(it[0], "section_title")
            compare(heading.text, "LOCAL")
            const at = heading.mapToItem(it[0], 0, 0)
            compare(at.x, 6)
            compare(at.y + heading.height, 22)
            compare(heading.font.weight, 700)
            compare(heading.color, Qt.color("#b6b3a8"))
            compare(piece(it[0], "entry_place").item, null)
            compare(piece(it[0], "item_touch").enabled, false)
            compare(piece(it[0], "background").color, Qt.color("transparent"))
            compare(it[1].y, 27)
        }

        function test_backgrounds_follow_hover_and_the_open_folder() {
            LibraryState.locations.set_rows([entry("Home", { is_open: true }), entry("Trips", {})])
            waitForRendering(list)
            const it = items()
            mouseMove(it[0], 100, 10)
            compare(piece(it[0], "background").color, Qt.color("#2a2a25"))
            mouseMove(it[1], 100, 10)
            compare(piece(it[1], "background").color, Qt.color("#22221e"))
            mouseMove(test, 600, 500)
            compare(piece(it[1], "background").color, Qt.color("transparent"))
        }

        function test_items_are_reused_and_follow_changed_rows() {
            LibraryState.locations.set_rows([entry("Home", {}), entry("Trips", {})])
            waitForRendering(list)
            const before = items()
            const row = row_of(before[1])
            LibraryState.locations.set_rows([entry("Home", {}), entry("Trips", { expandable: true, expanded: true }),
                                             entry("2024", { depth: 1 })])
            waitForRendering(list)
            const after = items()
            compare(after.length, 3)
            verify(after[1] === before[1], "the item was kept")
            verify(row_of(after[1]) === row, "the entry was kept")
            compare(String(piece(row, "chevron").source), "qrc:/vantrel/icons/chevron-down.svg")
            // An entry that turns into a title changes its part and its height.
            LibraryState.locations.set_rows([title("LOCAL"), entry("Trips", {})])
            waitForRendering(list)
            compare(items()[0].height, 26)
            compare(piece(items()[0], "entry_place").item, null)
        }

        function test_content_height_and_scroll_bar() {
            const rows = []
            for (let i = 0; i < 10; ++i)
                rows.push(entry("Folder " + i, {}))
            LibraryState.locations.set_rows(rows)
            waitForRendering(list)
            const area = find(list, "list_area")
            compare(area.contentHeight, 289)
            verify(!find(list, "scroll_track").visible)
            for (let i = 0; i < 30; ++i)
                rows.push(entry("More " + i, {}))
            LibraryState.locations.set_rows(rows)
            waitForRendering(list)
            compare(area.contentHeight, 40 * 28 + 39)
            verify(find(list, "scroll_track").visible)
        }

        // An import into a thousand day folders opens them all in the tree: items are made only
        // for the rows in view, the scroll bar still spans every row, and scrolling to the end
        // shows the last one.
        function test_a_thousand_rows_draw_only_those_in_view() {
            const rows = [title("LOCAL"), entry("Pictures", { expandable: true, expanded: true })]
            for (let i = 0; i < 1000; ++i)
                rows.push(entry("2024-" + String(i).padStart(4, "0"), { depth: 1, count: String(i % 9 + 1) }))
            LibraryState.locations.set_rows(rows)
            waitForRendering(list)
            const area = find(list, "list_area")
            verify(items().length < 60, items().length + " items for " + rows.length + " rows")
            compare(area.contentHeight, 26 + 1001 * 28 + 1001)
            verify(find(list, "scroll_track").visible)
            area.contentY = area.contentHeight - area.height + area.originY
            waitForRendering(list)
            const shown = items()
            verify(shown.length < 60, shown.length + " items at the end")
            const last = shown[shown.length - 1]
            compare(piece(row_of(last), "name").text, "2024-0999")
            compare(piece(row_of(last), "detail_place").item.text, "1")
            compare(last.y + last.height, area.contentHeight + area.originY)
        }

        function test_progress_lines_come_and_go_and_stack() {
            const area = find(list, "list_area")
            const profiles = find(list, "profile_download_line")
            const thumbnails = find(list, "thumbnail_progress_line")
            const full = area.height
            compare(full, 600 - 50 - 12)
            compare(profiles.item, null)
            compare(thumbnails.item, null)
            LibraryState.thumbnails_total = 300
            LibraryState.thumbnails_done = 120
            verify(thumbnails.item !== null)
            compare(find(thumbnails.item, "label_text").text, "Developing thumbnails")
            compare(find(thumbnails.item, "value_text").text, "120 / 300")
            const line = thumbnails.item.implicitHeight
            compare(thumbnails.y + line, 600 - 12)
            compare(area.height, full - line - 10)
            FilmState.vendor_name = "Fujifilm"
            FilmState.download_progress = 0.37
            FilmState.downloading = true
            verify(profiles.item !== null)
            compare(find(profiles.item, "label_text").text, "Downloading Fujifilm colour profiles")
            compare(find(profiles.item, "value_text").text, "37 %")
            // The profile line sits above the thumbnail line, 10 px apart.
            compare(profiles.y + profiles.item.implicitHeight + 10, thumbnails.y)
            compare(area.height, full - 2 * line - 20)
            sidebar.bottom_inset = 20
            compare(thumbnails.y + line, 600 - 32)
            // The last thumbnail done removes its line at once.
            LibraryState.thumbnails_done = 300
            compare(thumbnails.item, null)
            FilmState.downloading = false
            compare(profiles.item, null)
            compare(area.height, full - 20)
        }
    }
}
