import QtQuick
import QtTest
import Vantrel.Globals

// The sidebar's rows as a plain list shows them: headers, indentation by depth, a click opens
// the row's folder by its index.
Item {
    id: test
    width: 300
    height: 400

    ListView {
        id: list
        anchors.fill: parent
        model: LibraryState.locations
        delegate: Item {
            objectName: "row_" + index
            width: ListView.view.width
            height: 24
            Text {
                x: 8 + modelData.depth * 16
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.name + (modelData.count.length > 0 ? " " + modelData.count : "")
                font.bold: modelData.is_header
            }
            MouseArea {
                anchors.fill: parent
                enabled: !modelData.is_header
                onClicked: LibraryState.open_folder(index)
            }
        }
    }

    function row(i, name, depth, count, header) {
        return { count: count, name: name, label: "", depth: depth, icon: header ? 0 : 1, is_open: false,
                 ejectable: false, ejecting: false, expandable: !header, expanded: false, is_header: header }
    }

    TestCase {
        name: "LocationsRows"
        when: windowShown

        function init() {
            Calls.start_locations()
            LibraryState.locations.set_rows([
                row(0, "LOCAL", 0, "", true), row(1, "u", 0, "", false), row(2, "Trips", 1, "12", false),
                row(3, "REMOVABLE MEDIA", 0, "", true), row(4, "CARD", 0, "20", false)])
        }

        function cleanup() { LibraryState.locations.set_rows([]) }

        function test_rows_indent_and_open() {
            waitForItemPolished(list)
            compare(list.count, 5)
            const header = list.itemAtIndex(0)
            const sub = list.itemAtIndex(2)
            verify(header !== null && sub !== null)
            compare(header.children[0].text, "LOCAL")
            verify(header.children[0].font.bold)
            compare(sub.children[0].text, "Trips 12")
            compare(sub.children[0].x, 24)
            mouseClick(header)
            compare(Calls.calls(), [])
            mouseClick(list.itemAtIndex(4))
            compare(Calls.calls(), ["LibraryState.open_folder(4)"])
        }
    }
}
