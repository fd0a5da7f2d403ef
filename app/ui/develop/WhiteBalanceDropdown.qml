import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The face naming the current white-balance mode; a click opens the list under it.
Rectangle {
    id: root

    signal open_requested()

    readonly property string mode_text: SectionRules.white_balance_face_text(
        DevelopState.white_balance_entries.values, DevelopState.white_balance_mode)

    objectName: "white_balance_face"
    implicitWidth: mode.implicitWidth + 14 + 24
    implicitHeight: 30
    radius: 6
    border.width: 1
    border.color: touch.containsMouse ? "#3a3a33" : "#292924"
    color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#10100e"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
    Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }

    Text {
        id: mode
        objectName: "mode_text"
        textFormat: Text.PlainText
        x: 10
        width: root.width - 10 - 8 - 6 - 14
        height: 30
        text: root.mode_text
        font.family: "Inter"
        font.pixelSize: 12
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Icon {
        objectName: "chevron"
        x: root.width - 8 - 14
        y: 8
        width: 14
        height: 14
        source: "qrc:/vantrel/icons/chevron-down.svg"
        color: "#b6b3a8"
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.open_requested()
    }
}
