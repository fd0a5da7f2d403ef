import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The closed dropdown of an option row: the current option's label and a chevron in a 220 × 30
// frame. A click opens the option list under it (closing the list it opened before, so there is
// never more than one). A pick shows the picked option at once and keeps showing it until the
// row gets a new record: the row's list rebuilds the row then.
Rectangle {
    id: root

    property var options: []
    property int index: -1
    // Follows `index` until a pick writes it.
    property int current_index: index
    property QtObject open_popup: null
    signal picked(int index)

    readonly property int count: options ? options.length : 0
    readonly property string shown_text: current_index >= 0 && current_index < count ? String(options[current_index]) : ""

    objectName: "option_dropdown"
    implicitWidth: 220
    implicitHeight: 30
    radius: 6
    border.width: 1
    border.color: touch.pressed || touch.containsMouse ? "#3a3a33" : "#292924"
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

    Component {
        id: popup_component
        DropdownPopup {
            objectName: "option_popup"
            width: 220
            options: root.options
            current_index: root.current_index
            onPicked: i => {
                root.current_index = i
                root.picked(i)
            }
        }
    }

    Text {
        objectName: "label"
        textFormat: Text.PlainText
        x: 10
        width: 182
        height: root.height
        text: root.shown_text
        font.family: "Inter"
        font.pixelSize: 12
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: root.shown_text
    }

    Icon {
        objectName: "chevron"
        x: 198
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
