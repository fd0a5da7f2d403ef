import QtQuick
import Vantrel.Chrome
import Vantrel.Globals
import Vantrel.Widgets

// A notice over the develop panel: a dimmed backdrop that keeps every press and wheel turn from
// the panel, and a centred card with the text under a spinner (no spinner while the photo shows
// without its edit).
Item {
    id: root

    property string text: ""
    property real panel_height: 0
    // False when the text stands for no work under way.
    property bool spinner: true

    readonly property bool busy: spinner && !EditorState.show_original
    readonly property var place: CardLayout.notice_card(panel_height, message.implicitHeight, busy)

    width: 300
    height: panel_height

    Rectangle {
        objectName: "notice_backdrop"
        width: 300
        height: root.panel_height
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0.78)
        radius: 12
    }

    MouseArea {
        objectName: "notice_input_catcher"
        width: 300
        height: root.panel_height
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    BoxShadow {
        x: 16
        y: root.place.y
        width: 268
        height: root.place.height
        radius: PlatformState.corner_radius
        blur: 16
        offset_y: 0
    }

    Rectangle {
        objectName: "notice_card"
        x: 16
        y: root.place.y
        width: 268
        height: root.place.height
        clip: true
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
        border.width: 1
        border.color: "#3a3a33"
        radius: 12

        Loader {
            objectName: "notice_spinner"
            active: root.busy
            x: (268 - 20) / 2
            y: 16
            sourceComponent: Spinner { width: 20; height: 20 }
        }

        Text {
            id: message
            objectName: "notice_text"
            textFormat: Text.PlainText
            x: 16
            y: root.busy ? 16 + 20 + 10 : 16
            width: 236
            text: root.text
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 12
            font.weight: 500
            color: "#eeece6"
        }
    }
}
