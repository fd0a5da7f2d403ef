import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One button of the zoom bar: an icon or a short text, highlighted while active.
Item {
    id: button
    property string icon: ""
    property string text: ""
    property bool active: false
    property string tooltip: ""
    property string shortcut: ""
    signal clicked()

    readonly property bool lit: area.containsMouse || active
    readonly property color content_colour: lit ? "#eeece6" : "#b6b3a8"
    implicitWidth: Math.max(30, 14 + (icon !== "" ? 16 : 0) + (label.visible ? label.implicitWidth : 0)
                                + (icon !== "" && label.visible ? 7 : 0))
    implicitHeight: 30

    Rectangle {
        objectName: "zoom_button_background"
        anchors.fill: parent
        radius: 6
        color: area.pressed ? "#2a2a25" : button.lit ? "#22221e" : "transparent"
        Behavior on color {
            ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear }
        }
    }
    Row {
        anchors.centerIn: parent
        spacing: 7
        Icon {
            visible: button.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: button.icon
            color: button.content_colour
        }
        Text {
            id: label
            textFormat: Text.PlainText
            visible: button.text !== ""
            anchors.verticalCenter: parent.verticalCenter
            height: 30
            verticalAlignment: Text.AlignVCenter
            text: button.text
            font.pixelSize: 12
            font.weight: 500
            color: button.content_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
    TooltipArea {
        anchors.fill: parent
        tooltip: button.tooltip
        shortcut: button.shortcut
        has_hover: area.containsMouse
        pressed: area.pressed
    }
}
