import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// A toolbar menu button: the current entry of its list with a chevron, and a click that opens
// the list under it as a DropdownPopup. It keeps the popup it opened in `open_popup` and closes
// that one before opening a fresh one, so each button shows at most one. A pick reports
// `picked(i)` (the host writes the index and tells its own callback), then `hovered(-1)`, then
// the kept popup is forgotten and closed.
Rectangle {
    id: root

    property var options: null
    property int current_index: -1
    // The popup's width; it follows the toolbar while the popup is open.
    property real menu_width: width
    property QtObject open_popup: null
    signal picked(int index)
    signal hovered(int index)

    // The list model's rows as texts.
    readonly property var entries: options ? options.values : []
    readonly property string shown_text: current_index >= 0 && current_index < entries.length ? String(entries[current_index]) : ""

    height: 30
    radius: 6
    border.width: 1
    border.color: touch.containsMouse ? "#3a3a33" : "#292924"
    color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#10100e"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
    Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }

    function open() {
        if (open_popup) open_popup.close()
        open_popup = null
        const popup = popup_component.createObject(root)
        open_popup = popup
        popup.open()
        return popup
    }

    // Reads, clears and closes the kept popup.
    function close_kept() {
        const popup = open_popup
        open_popup = null
        if (popup) popup.close()
    }

    Component {
        id: popup_component
        DropdownPopup {
            objectName: root.objectName + "_popup"
            width: root.menu_width
            options: root.entries
            current_index: root.current_index
            onPicked: i => root.picked(i)
            onOption_hovered: i => root.hovered(i)
            onPick_finished: root.close_kept()
        }
    }

    Text {
        id: label
        objectName: "label"
        textFormat: Text.PlainText
        x: 10
        width: Math.max(root.width - 38, 0)
        height: 30
        text: root.shown_text
        font.family: "Inter"
        font.pixelSize: 12
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Icon {
        objectName: "chevron"
        x: root.width - 22
        y: 8
        width: 14
        height: 14
        source: "qrc:/vantrel/icons/chevron-down.svg"
        color: "#b6b3a8"
        Accessible.role: Accessible.Graphic
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.open()
    }
}
