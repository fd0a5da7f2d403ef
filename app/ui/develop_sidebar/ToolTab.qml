import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One tab of the tool tab row: an icon, an optional label, its hover and press colours.
Rectangle {
    id: tab

    property url icon
    property string label: ""
    property bool lit: false
    property bool tools_enabled: true
    property string tooltip: ""
    property string shortcut: ""
    readonly property alias pressed: touch.pressed
    readonly property alias hovered: touch.containsMouse
    signal clicked()

    implicitWidth: label === "" ? 30 : 10 + 16 + 7 + text.implicitWidth + 12
    height: 30
    radius: 6
    color: !tools_enabled ? "transparent"
         : touch.pressed ? "#252a2a"
         : touch.containsMouse || lit ? "#1e2222" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "tab_icon"
        x: tab.label === "" ? 7 : 10
        y: 7
        width: 16
        height: 16
        source: tab.icon
        color: tab.tools_enabled ? "#b6b3a8" : "#858277"
    }

    Text {
        id: text
        objectName: "tab_label"
        visible: tab.label !== ""
        x: 10 + 16 + 7
        anchors.verticalCenter: parent.verticalCenter
        text: tab.label
        color: tab.tools_enabled ? "#b6b3a8" : "#858277"
        font.pixelSize: PlatformState.size_small
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        enabled: tab.tools_enabled
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tab.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: tab.tooltip
        shortcut: tab.shortcut
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: tab.width
        anchor_height: 30
    }
}
