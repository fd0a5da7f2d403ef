import QtQuick
import Vantrel.Widgets

// The look every notice over the photo shares: a soft shadow and a dark 34 px pill with
// half-round ends. Its children go inside the pill.
Item {
    id: pill
    default property alias content: face.data
    property real shadow_blur: 16
    property color shadow_colour: Qt.rgba(0, 0, 0, 0x80 / 255)
    height: 34

    BoxShadow {
        width: pill.width
        height: pill.height
        radius: 17
        blur: pill.shadow_blur
        colour: pill.shadow_colour
        visible: pill.shadow_blur > 0 && pill.shadow_colour.a > 0
    }
    Rectangle {
        id: face
        objectName: "pill_face"
        width: pill.width
        height: pill.height
        radius: 17
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
        border.width: 1
        border.color: "#3a3a33"
    }
}
