import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Library

// One location entry (LocationRow) as the sidebar makes it, on its own: its pieces laid out from
// its record, the name the one piece that gives way, and its own two signals.
Item {
    id: test
    width: 300
    height: 200

    Component {
        id: row_component
        LocationRow { width: 220 }
    }

    SignalSpy { id: toggles; signalName: "expand_toggled" }
    SignalSpy { id: ejects; signalName: "eject_requested" }

    // A row as the library writes it.
    function record(name, fields) {
        const row = { count: "", name: name, label: "", depth: 0, icon: 0, is_open: false, ejectable: false,
                      ejecting: false, expandable: false, expanded: false, is_header: false }
        for (const key in fields)
            row[key] = fields[key]
        return row
    }

    TestCase {
        name: "LocationRow"
        when: windowShown

        function make(fields, name) {
            const row = createTemporaryObject(row_component, test, { item: record(name || "Trips", fields) })
            verify(row !== null)
            toggles.target = row
            ejects.target = row
            toggles.clear()
            ejects.clear()
            return row
        }
        function piece(row, name) { return findChild(row, name) }
        function right_edge(item) { return item.mapToItem(null, item.width, 0).x }

        function test_depth_moves_the_chevron_icon_and_name_together() {
            for (const depth of [0, 1, 3]) {
                const row = make({ depth: depth })
                const indent = 2 + 14 * depth
                compare(piece(row, "chevron_box").x, indent, "depth " + depth)
                compare(piece(row, "location_icon").x, indent + 20, "depth " + depth)
                verify(piece(row, "name").x > piece(row, "location_icon").x + 15, "depth " + depth)
            }
        }

        function test_a_long_name_gives_way_to_the_pieces_after_it() {
            const long_name = "A folder with a name far longer than the sidebar is wide"
            const row = make({ count: "1,234", ejectable: true, label: "Offline" }, long_name)
            const name = piece(row, "name")
            verify(name.truncated)
            const notice = piece(row, "notice_place").item
            const detail = piece(row, "detail_place").item
            const eject = piece(row, "eject_place").item
            verify(notice !== null && detail !== null && eject !== null)
            // Left to right, none over the next, all inside the row.
            verify(name.x + name.width <= notice.parent.x + 0.5)
            verify(notice.parent.x + notice.width <= detail.parent.x + 0.5)
            verify(detail.parent.x + detail.implicitWidth <= eject.parent.x + 0.5)
            verify(eject.parent.x + eject.width <= row.width + 0.5)
            compare(detail.text, "1,234")
            // A short name is not cut; it takes the room left, so the count and the eject button
            // stand at the row's right end, 8 px in.
            const short_row = make({ count: "1,234", ejectable: true }, "Home")
            verify(!piece(short_row, "name").truncated)
            verify(piece(short_row, "name").width >= piece(short_row, "name").implicitWidth)
            compare(piece(short_row, "eject_place").x + 20, short_row.width - 8)
        }

        function test_the_chevron_toggles_only_a_row_with_subfolders() {
            const row = make({ expandable: true, expanded: false })
            verify(piece(row, "chevron").visible)
            compare(String(piece(row, "chevron").source), "qrc:/vantrel/icons/chevron-right.svg")
            mouseClick(piece(row, "chevron_box"))
            compare(toggles.count, 1)
            row.item = record("Trips", { expandable: true, expanded: true })
            compare(String(piece(row, "chevron").source), "qrc:/vantrel/icons/chevron-down.svg")
            const flat = make({})
            verify(!piece(flat, "chevron").visible)
            mouseClick(piece(flat, "chevron_box"))
            compare(toggles.count, 0)
            compare(ejects.count, 0)
        }

        function test_eject_button_and_spinner_by_the_volumes_state() {
            const row = make({ icon: 3, ejectable: true })
            verify(piece(row, "spinner_place").item === null)
            mouseClick(piece(row, "eject_place").item)
            compare(ejects.count, 1)
            compare(toggles.count, 0)
            // While it ejects: a spinner in the button's place and no button to press again.
            row.item = record("CARD", { icon: 3, ejectable: true, ejecting: true })
            verify(piece(row, "eject_place").item === null)
            verify(piece(row, "spinner_place").item !== null)
        }

        function test_the_open_folder_is_bold_and_opened() {
            const row = make({ is_open: true })
            compare(piece(row, "name").font.weight, 600)
            compare(String(piece(row, "location_icon").source), "qrc:/vantrel/icons/folder-open.svg")
            row.item = record("Trips", {})
            compare(piece(row, "name").font.weight, 400)
            compare(String(piece(row, "location_icon").source), "qrc:/vantrel/icons/folder.svg")
        }
    }
}
