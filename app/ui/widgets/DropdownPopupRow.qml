import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One entry of a dropdown's popup list: a 30 px option with a check mark on the current choice,
// or a 9 px separator line for "-". A click on an option reports it through `activated`, the
// pointer entering and leaving it through `hover_changed` (its index, then −1); the separator
// takes no clicks and reports no hover.
Item {
    id: root

    property string option_text: ""
    property int option_index: -1
    property bool chosen: false
    // The label's typeface and size (the font list draws each name in its own face at 14 px).
    property string font_family: "Inter"
    property real font_size: 12
    signal activated(int index)
    // The pointer entered the option (its index) or left it (-1).
    signal hover_changed(int index)

    readonly property bool separator: option_text === "-"
    readonly property color accent: PlatformState.accent

    implicitHeight: separator ? 9 : 30
    height: implicitHeight

    Loader {
        active: root.separator
        sourceComponent: Rectangle {
            objectName: "separator"
            x: 8
            y: 4
            width: root.width - 16
            height: 1
            color: "#292924"
        }
    }

    Loader {
        active: !root.separator
        width: root.width
        height: 30
        sourceComponent: Rectangle {
            objectName: "option"
            width: root.width
            height: 30
            radius: 6
            color: touch.containsMouse ? "#22221e"
                 : root.chosen ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) : "transparent"

            Icon {
                objectName: "check"
                x: 8
                y: 8
                width: 14
                height: 14
                opacity: root.chosen ? 1 : 0
                source: "qrc:/vantrel/icons/check.svg"
                color: PlatformState.accent_hover
            }

            Text {
                objectName: "label"
                textFormat: Text.PlainText
                x: 30
                width: Math.max(root.width - 38, 0)
                height: 30
                text: root.option_text
                font.family: root.font_family
                font.pixelSize: root.font_size
                font.weight: root.chosen ? Font.DemiBold : Font.Normal
                color: root.chosen ? "#eeece6" : "#b6b3a8"
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: root.option_text
            }

            MouseArea {
                id: touch
                objectName: "touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.activated(root.option_index)
                onContainsMouseChanged: root.hover_changed(containsMouse ? root.option_index : -1)
            }
        }
    }
}
