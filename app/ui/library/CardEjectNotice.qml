import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// Covers the library while the shown card is ejected and once it is; takes every press, so
// nothing underneath can be used meanwhile.
Rectangle {
    id: notice
    property int state_value: LibraryState.eject_state
    property string name: LibraryState.eject_name

    color: "#0a0a09"

    MouseArea {
        objectName: "eject_blocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        width: notice.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Item {
            width: notice.width
            height: notice.state_value === 1 ? 20 : notice.state_value === 2 ? 28 : 0
            Spinner {
                objectName: "eject_spinner"
                visible: notice.state_value === 1
                x: (notice.width - 20) / 2
                width: 20
                height: 20
            }
            Icon {
                objectName: "eject_icon"
                visible: notice.state_value === 2
                x: (notice.width - 28) / 2
                width: 28
                height: 28
                source: "qrc:/vantrel/icons/eject.svg"
                color: "#b6b3a8"
            }
        }
        Text {
            objectName: "eject_label"
            textFormat: Text.PlainText
            width: notice.width
            horizontalAlignment: Text.AlignHCenter
            text: notice.state_value === 1 ? "EJECTING" : "EJECTED"
            color: "#858277"
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1
        }
        Text {
            objectName: "eject_message"
            textFormat: Text.PlainText
            width: notice.width
            horizontalAlignment: Text.AlignHCenter
            text: notice.state_value === 1 ? "Ejecting " + notice.name + "…" : notice.name + " can be removed safely."
            color: "#b6b3a8"
            font.pixelSize: 14
        }
    }
}
