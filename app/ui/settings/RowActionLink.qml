import QtQuick
import Vantrel.Globals

// The line under a row's label that offers its action: the description as a note when there is
// one, then the link 10 px to its right. A click on the link reports `clicked`.
Item {
    id: root

    property string note: ""
    property string link: ""
    signal clicked()

    objectName: "action_line"
    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    Row {
        id: line
        spacing: 10

        Loader {
            active: root.note !== ""
            // Without a note the link starts at the left edge: no spacing before it.
            visible: active
            sourceComponent: Text {
                objectName: "action_note"
                textFormat: Text.PlainText
                text: root.note
                font.family: "Inter"
                font.pixelSize: 12
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Text {
            id: link_text
            objectName: "action_link"
            textFormat: Text.PlainText
            text: root.link
            font.family: "Inter"
            font.pixelSize: 12
            color: link_touch.containsMouse ? PlatformState.accent_hover : PlatformState.accent
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            MouseArea {
                id: link_touch
                objectName: "link_touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.clicked()
            }
        }
    }
}
