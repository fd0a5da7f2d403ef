import QtQuick
import Vantrel.Widgets

// The star of a preset row: filled and always shown for a favourite, otherwise an outline that
// shows while the row or the star is under the pointer. It stays clickable while invisible.
Item {
    id: star

    property bool is_favourite: false
    property bool row_hovered: false
    readonly property bool hovered: touch.containsMouse

    signal clicked()

    width: 24
    height: 24
    opacity: is_favourite || row_hovered || hovered ? 1 : 0

    Rectangle {
        objectName: "star_background"
        width: 24
        height: 24
        radius: 6
        color: star.hovered ? "#2a2a25" : "transparent"

        Icon {
            objectName: "star_icon"
            x: 5
            y: 5
            width: 14
            height: 14
            source: star.is_favourite ? "qrc:/vantrel/icons/star-filled.svg" : "qrc:/vantrel/icons/star.svg"
            color: star.is_favourite ? "#f5c451" : star.hovered ? "#eeece6" : "#b6b3a8"
            Accessible.role: Accessible.Graphic
        }

        MouseArea {
            id: touch
            objectName: "star_touch"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: star.clicked()
        }
    }
}
