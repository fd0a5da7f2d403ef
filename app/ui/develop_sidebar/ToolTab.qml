import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One tab of the tool tab row: an icon, an optional label, its hover and press colours. The
// background eases between its states; the icon and label switch at once, bright while the
// pointer is over the tab or the tab is lit, dim while the tools cannot be used.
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
    readonly property color ink: !tools_enabled ? "#858277"
                               : touch.containsMouse || lit ? "#eeece6" : "#b6b3a8"
    // The tab's own row: 7 px either side of a lone icon; 10 before and 12 after icon and label.
    readonly property real icon_x: label === "" ? 7 : 10
    readonly property real label_x: icon_x + 16 + 7
    signal clicked()

    implicitWidth: label === "" ? 30 : label_x + label_text.implicitWidth + 12
    height: 30
    radius: 6
    color: !tools_enabled ? "transparent"
         : touch.pressed ? "#2a2a25"
         : touch.containsMouse || lit ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "tab_icon"
        x: tab.icon_x
        y: 7
        width: 16
        height: 16
        source: tab.icon
        color: tab.ink
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: label_text
        objectName: "tab_label"
        textFormat: Text.PlainText
        visible: tab.label !== ""
        x: tab.label_x
        width: implicitWidth
        height: 30
        verticalAlignment: Text.AlignVCenter
        text: tab.label
        color: tab.ink
        font.pixelSize: 12
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: tab.label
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
