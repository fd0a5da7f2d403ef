import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Dialogs

Item {
    id: test
    width: 600
    height: 700

    property int closes: 0

    Loader {
        id: info_host
        anchors.fill: parent
        active: DialogsState.file_info_open
        sourceComponent: FileInfoWindow {
            layer_width: test.width
            layer_height: test.height
            file_name: "DSCF0042 with a very long name that goes on and on past the header.RAF"
            onClose: { test.closes += 1; DialogsState.file_info_open = false }
        }
    }

    Loader {
        id: licence_host
        anchors.fill: parent
        active: DialogsState.licences_open
        sourceComponent: LicensesWindow {
            layer_width: test.width
            layer_height: test.height
            onClose: { test.closes += 1; DialogsState.licences_open = false }
        }
    }

    function info_rows(count) {
        const rows = [{ label: "FILE", value: "", heading: true }, { label: "Name", value: "DSCF0042.RAF", heading: false },
                      { label: "A label long enough to wrap inside its column", value: "x", heading: false }];
        for (let i = 0; i < count; ++i) rows.push({ label: "Tag " + i, value: "Value " + i, heading: false });
        return rows
    }

    function licences(long_text) {
        return [{ title: "VANTReL License", used_by: "VANTReL", text: "Our own." },
                { title: "MIT License", used_by: "{fmt} 9.1.0, toml++ 3.3.0", text: long_text },
                { title: "zlib License", used_by: "", text: "Short." }]
    }

    TestCase {
        name: "InfoWindows"
        when: windowShown

        function cleanup() {
            DialogsState.file_info_open = false
            DialogsState.licences_open = false
            test.width = 600
            test.height = 700
            test.closes = 0
        }

        function open_info(count) {
            DialogsState.file_info_rows.set_rows(info_rows(count))
            DialogsState.file_info_open = true
            verify(info_host.item !== null)
            return info_host.item
        }

        function open_licences(long_text) {
            DialogsState.licences.set_rows(licences(long_text))
            DialogsState.licences_open = true
            verify(licence_host.item !== null)
            return licence_host.item
        }

        function entry(window, index) {
            return findChild(window, "list_column").children[index]
        }

        function test_card_sizes() {
            let card = findChild(open_info(3), "card")
            compare([card.width, card.height], [552, 628])
            DialogsState.file_info_open = false
            test.width = 700
            test.height = 800
            card = findChild(open_licences("x"), "card")
            compare([card.width, card.height], [620, 660])
            compare([card.x, card.y], [40, 70])
        }

        function test_rows_pad_headings_and_plain_lines_apart() {
            const window = open_info(0)
            const heading = entry(window, 0), plain = entry(window, 1), wrapped = entry(window, 2)
            const heading_label = findChild(heading, "label")
            compare(heading_label.y, 16)
            compare(heading.height, 16 + heading_label.implicitHeight + 6)
            compare(heading_label.font.pixelSize, 11)
            compare(heading_label.font.letterSpacing, 1)
            compare(findChild(plain, "label").y, 4)
            compare(plain.height, 4 + findChild(plain, "value").implicitHeight + 4)
            compare(findChild(plain, "value").x, 172)
            const wrapped_label = findChild(wrapped, "label")
            compare(wrapped_label.width, 160)
            verify(wrapped_label.lineCount > 1)
            compare(wrapped.height, 4 + wrapped_label.implicitHeight + 4)
        }

        function test_the_title_elides_and_the_close_button_keeps_its_size() {
            const window = open_info(0)
            const title = findChild(window, "title")
            verify(title.truncated)
            const button = findChild(window, "close_button")
            compare([button.width, button.height], [30, 30])
            verify(title.x + title.width <= button.x)
        }

        function test_the_scrim_and_the_close_button_close_and_the_card_does_not() {
            let window = open_info(3)
            mouseClick(entry(window, 1))
            mouseClick(findChild(window, "header_row"), 5, 5)
            mouseClick(findChild(window, "card"), 5, 5)
            compare(test.closes, 0)
            mouseClick(test, 5, 5)
            compare(test.closes, 1)
            verify(info_host.item === null)
            window = open_licences("x")
            mouseClick(findChild(window, "close_touch"))
            compare(test.closes, 2)
            verify(licence_host.item === null)
        }

        function test_the_scroll_bar_shows_only_for_a_taller_list_and_keeps_its_thumb() {
            let window = open_info(2)
            verify(!findChild(window, "scroll_track").visible)
            DialogsState.file_info_open = false
            window = open_info(400)
            const list = findChild(window, "list")
            verify(list.contentHeight > list.height * 10)
            verify(findChild(window, "scroll_track").visible)
            verify(findChild(window, "scroll_handle").height >= 24)
        }

        function test_entries_open_on_their_own_and_reopen_closed() {
            let window = open_licences("Long text. ".repeat(800))
            const list = findChild(window, "list")
            const before = list.contentHeight
            verify(!findChild(window, "scroll_track").visible)
            const first = entry(window, 0), second = entry(window, 1)
            mouseClick(findChild(second, "title_row"))
            verify(second.expanded)
            const panel = findChild(second, "panel").item
            verify(panel !== null)
            compare(findChild(second, "panel").y, 6 + second.row_height + 6)
            compare(second.height, 6 + second.row_height + 6 + panel.height + 6)
            // The range grows with the open text as the column lays out (before the next frame).
            tryVerify(() => list.contentHeight > before + 1000, 100)
            verify(findChild(window, "scroll_track").visible)
            mouseClick(findChild(first, "title_row"))
            verify(first.expanded && second.expanded)
            mouseClick(panel, 10, 10)
            verify(second.expanded)
            mouseClick(findChild(second, "title_row"))
            verify(!second.expanded)
            verify(findChild(second, "panel").item === null)
            verify(first.expanded)
            DialogsState.licences_open = false
            window = open_licences("x")
            verify(!entry(window, 0).expanded && !entry(window, 1).expanded)
            compare(findChild(window, "list").contentY, 0)
        }

        function test_an_empty_list_shows_the_header_and_the_introduction() {
            DialogsState.licences.set_rows([])
            DialogsState.licences_open = true
            const window = licence_host.item
            compare(findChild(window, "title").text, "Licenses")
            compare(findChild(window, "introduction").text,
                    "VANTReL's own license, then the libraries, fonts and icons it is built with. Click a license to read it.")
            compare(findChild(window, "list").contentHeight, 0)
            verify(!findChild(window, "scroll_track").visible)
        }
    }
}
