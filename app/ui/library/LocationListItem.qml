import QtQuick
import Vantrel.Widgets
import Vantrel.Library

// One item of the locations list: a group title, or a location entry with its hover and
// open-folder backgrounds. A click on an entry that none of its controls takes opens the folder.
Item {
    id: root

    property var item: ({})
    signal open_requested()
    signal expand_toggled()
    signal eject_requested()

    readonly property bool is_header: item.is_header ?? false
    readonly property bool current: item.is_open ?? false

    height: is_header ? 26 : 28

    Rectangle {
        objectName: "background"
        width: root.width
        height: root.height
        radius: 6
        color: root.is_header ? "transparent" : root.current ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"
    }

    MouseArea {
        id: touch
        objectName: "item_touch"
        width: root.width
        height: root.height
        enabled: !root.is_header
        hoverEnabled: true
        cursorShape: root.is_header ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: root.open_requested()
    }

    Loader {
        objectName: "title_place"
        active: root.is_header
        x: 6
        y: root.height - (item ? item.implicitHeight : 0) - 4
        sourceComponent: SectionTitle {
            objectName: "section_title"
            text: root.item.name ?? ""
        }
    }

    Loader {
        objectName: "entry_place"
        active: !root.is_header
        width: root.width
        height: root.height
        sourceComponent: LocationRow {
            objectName: "location_row"
            width: root.width
            item: root.item
            onExpand_toggled: root.expand_toggled()
            onEject_requested: root.eject_requested()
        }
    }
}
