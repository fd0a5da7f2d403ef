import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// "+ Brush" or "− Brush": re-selects the selected mask with the button's brush mode
// (1 add, 2 subtract). It keeps no state; its face reacts to hover and press at once.
Rectangle {
    id: root

    property string label
    property int mode: 0

    readonly property var label_place: DevelopRules.brush_mode_label_place(width, caption.implicitWidth, caption.implicitHeight)

    implicitWidth: caption.implicitWidth
    implicitHeight: caption.implicitHeight
    border.width: 1
    border.color: "#292924"
    radius: 6
    color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"

    Text {
        id: caption
        objectName: "label"
        textFormat: Text.PlainText
        x: root.label_place.x
        y: root.label_place.y
        width: implicitWidth
        height: implicitHeight
        text: root.label
        font.family: "Inter"
        font.pixelSize: 11
        color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
    }

    MouseArea {
        id: touch
        objectName: "touch"
        width: root.width
        height: 24
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: MasksState.select_layer(MasksState.selected_layer, root.mode)
    }
}
