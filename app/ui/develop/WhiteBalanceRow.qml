import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One entry of the white-balance list: a 30 px row with a check mark for the chosen mode, or a
// 9 px separator line for "-". A click writes the index, tells the editor and closes the popup.
Item {
    id: root

    required property int index
    required property var value
    property var popup: null

    readonly property string text: value === undefined || value === null ? "" : String(value)
    readonly property bool separator: text === "-"
    readonly property bool selected: Math.abs(index - DevelopState.white_balance_mode) < 1e-6
    readonly property color accent: PlatformState.alternate_palette ? "#e5b360" : "#eeb04f"

    height: separator ? 9 : 30

    Rectangle {
        objectName: "separator"
        visible: root.separator
        x: 8
        y: 4
        width: root.width - 16
        height: 1
        color: "#292924"
    }

    Rectangle {
        objectName: "entry"
        visible: !root.separator
        width: root.width
        height: 30
        radius: 6
        color: touch.containsMouse ? "#22221e"
             : root.selected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16) : "transparent"

        Icon {
            objectName: "check"
            x: 8
            y: 8
            width: 14
            height: 14
            opacity: root.selected ? 1 : 0
            source: "qrc:/vantrel/icons/check.svg"
            color: PlatformState.alternate_palette ? "#edc47b" : "#f5c26e"
        }

        Text {
            objectName: "label"
            textFormat: Text.PlainText
            x: 30
            width: root.width - 38
            height: 30
            text: root.text
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            color: root.selected ? "#eeece6" : "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        MouseArea {
            id: touch
            objectName: "touch"
            anchors.fill: parent
            enabled: !root.separator
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                DevelopState.white_balance_mode = root.index
                // Told here, not through the section: the list can outlive the section that
                // opened it, and the edit must follow the face.
                DevelopState.white_balance_chosen(DevelopState.white_balance_mode)
                if (root.popup) root.popup.close_after_choice()
            }
        }
    }
}
