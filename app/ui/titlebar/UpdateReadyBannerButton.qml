import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// Shown while an update is ready: arrow and "Update" (the arrow alone when narrow).
Rectangle {
    id: root
    property bool compact: false
    signal clicked()

    readonly property var layout: TitleBarRules.update_layout(compact, caption.implicitWidth)
    readonly property real preferred_width: layout.preferred

    y: 9
    height: 30
    radius: 6
    color: touch.pressed ? "#2a2a25" : "#22221e"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        x: root.layout.padding_start
        y: 7
        width: 16
        height: 16
        source: "qrc:/vantrel/icons/arrow-down.svg"
        color: "#eeece6"
    }
    Text {
        id: caption
        visible: !root.compact
        x: root.layout.padding_start + 16 + 7
        height: 30
        verticalAlignment: Text.AlignVCenter
        text: "Update"
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 500
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    TooltipArea {
        anchors.fill: parent
        tooltip: TitleBarRules.update_message(SettingsState.update_version)
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: 30
    }
}
