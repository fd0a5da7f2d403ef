import QtQuick
import Vantrel.Globals

// A label and a text link beside it from x 106. The whole link cell takes the click (press and
// release inside); a disabled link is plain text with the default cursor and takes none.
Item {
    id: row

    property string label
    property string link
    property bool link_enabled: true
    signal activated()

    readonly property bool hovered: touch.containsMouse
    readonly property color link_color: !link_enabled ? "#eeece6"
                                        : hovered ? PlatformState.accent_hover : PlatformState.accent
    readonly property real natural_width: 106 + link_text.implicitWidth

    implicitHeight: Math.max(label_text.implicitHeight, link_text.implicitHeight)

    Text {
        id: label_text
        objectName: "label"
        textFormat: Text.PlainText
        width: 90
        text: row.label
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: link_text
        objectName: "link"
        x: 106
        width: Math.max(0, row.width - 106)
        text: row.link
        textFormat: Text.PlainText
        color: row.link_color
        font.family: "Inter"
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        MouseArea {
            id: touch
            objectName: "link_touch"
            anchors.fill: parent
            enabled: row.link_enabled
            hoverEnabled: true
            cursorShape: row.link_enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: row.activated()
        }
    }
}
