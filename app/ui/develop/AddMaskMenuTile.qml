import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// One tile of the add-mask row: an icon over a short title, a tooltip with a hint, and a click
// that asks for a mask of the tile's kind. Dimmed and inert while no mask can be added.
Item {
    id: root

    property string title
    property url icon
    property string hint
    // 0 linear, 1 radial, 2 brush, 3 subject, 4 background
    property int kind

    readonly property bool available: MasksState.add_entry_enabled
    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed
    readonly property var column: DevelopRules.tile_column(width, title_text.implicitHeight)

    implicitWidth: Math.max(18, title_text.implicitWidth)
    implicitHeight: 18 + 4 + title_text.implicitHeight
    height: 48

    Item {
        anchors.fill: parent
        opacity: root.available ? 1 : 0.4

        Rectangle {
            objectName: "face"
            anchors.fill: parent
            radius: 6
            color: root.pressed ? (root.available ? "#2a2a25" : "#002a2a25")
                                : (root.available && root.hovered ? "#22221e" : "#0022221e")
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        }

        Icon {
            objectName: "icon"
            x: root.column.icon_x
            y: root.column.icon_y
            width: 18
            height: 18
            source: root.icon
            color: root.hovered && root.available ? "#eeece6" : "#b6b3a8"
        }

        Text {
            id: title_text
            objectName: "title"
            textFormat: Text.PlainText
            y: root.column.title_y
            width: root.width
            text: root.title
            font.family: "Inter"
            font.pixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            color: root.hovered && root.available ? "#b6b3a8" : "#858277"
            Accessible.role: Accessible.StaticText
            Accessible.name: root.title
        }
    }

    MouseArea {
        id: touch
        objectName: "touch"
        width: root.width
        height: 48
        enabled: root.available
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: MasksState.add_mask(root.kind)
    }

    TooltipArea {
        width: root.width
        height: 48
        tooltip: root.hint
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: 48
    }
}
