import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Presets

// A button of the presets list's footer: a 16 px icon and a label, 30 px high, with the hover and
// press fills. While not `active` it stays transparent, dims and takes no click.
Rectangle {
    id: button

    property url icon: ""
    property string label: ""
    property bool active: true
    readonly property real label_width: label_text.implicitWidth
    readonly property var cells: PresetsPickerRules.footer_button(width, label_width)
    readonly property color tint: !active ? "#858277" : touch.containsMouse ? "#eeece6" : "#b6b3a8"
    signal clicked()

    height: 30
    radius: 6
    color: !active ? "#00000000" : touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#00000000"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "footer_icon"
        x: button.cells.icon_x
        y: 7
        width: 16
        height: 16
        source: button.icon
        color: button.tint
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: label_text
        objectName: "footer_label"
        textFormat: Text.PlainText
        x: button.cells.label_x
        width: button.cells.label_width
        height: 30
        text: button.label
        color: button.tint
        font.pixelSize: 12
        font.weight: Font.Medium
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    MouseArea {
        id: touch
        objectName: "footer_touch"
        anchors.fill: parent
        enabled: button.active
        hoverEnabled: true
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: ""
        anchor_width: button.width
        anchor_height: 30
        has_hover: touch.containsMouse
        pressed: touch.pressed
    }
}
