import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The banner's one control: asks for the maker's colour profiles, first or again.
Item {
    id: button
    property string label: FilmState.download_failed ? "Try again" : "Download"
    readonly property real padding_left: label !== "" ? 10 : 7
    readonly property real padding_right: label !== "" ? 12 : 7
    readonly property real preferred_width: padding_left + padding_right + (label !== "" ? text.implicitWidth : 0)
    signal clicked()
    height: 28

    Rectangle {
        objectName: "button_face"
        width: button.width
        height: button.height
        radius: 6
        color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"
        Behavior on color {
            ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear }
        }
        Text {
            id: text
            objectName: "action_text"
            textFormat: Text.PlainText
            visible: button.label !== ""
            // Centred in a wider button, padded at its preferred width.
            x: Math.max(button.padding_left, (button.width - implicitWidth) / 2)
            width: implicitWidth
            height: 28
            verticalAlignment: Text.AlignVCenter
            text: button.label
            font.pixelSize: 12
            font.weight: 500
            color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        }
        MouseArea {
            id: touch
            objectName: "button_touch"
            width: button.width
            height: 28
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
