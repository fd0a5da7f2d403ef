import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One spot of the list: its number in a ring, "Heal" or "Clone", its size and a remove button.
// A click selects the spot, or clears the selection when it is the selected one; hovering
// publishes the spot's index for the canvas to highlight it.
Rectangle {
    id: row

    // The spot: {size, clone, selected}.
    property var spot: ({})
    required property int index

    readonly property bool selected: !!(spot && spot.selected)
    readonly property color accent: PlatformState.accent
    readonly property alias hovered: touch.containsMouse

    // The row's hover handling: entering publishes this row; leaving clears only what is still
    // this row's, so moving onto the next row ends with the next row's index either way round.
    function hover_changed(inside) {
        if (inside)
            HealState.highlighted_spot = row.index
        else if (HealState.highlighted_spot === row.index)
            HealState.highlighted_spot = -1
    }

    height: 32
    radius: 6
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.16)
         : touch.containsMouse ? "#22221e" : "transparent"
    border.width: selected ? 1 : 0
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.4)
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    MouseArea {
        id: touch
        objectName: "row_touch"
        width: row.width
        height: 32
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: HealState.select_spot(row.selected ? -1 : row.index)
        onContainsMouseChanged: row.hover_changed(containsMouse)

        Rectangle {
            objectName: "spot_badge"
            x: 8
            y: 7
            width: 18
            height: 18
            radius: 9
            border.width: 1.5
            border.color: row.selected ? row.accent : "#858277"
            color: row.selected ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.2) : "transparent"

            Text {
                objectName: "spot_number"
                textFormat: Text.PlainText
                x: (18 - width) / 2
                y: (18 - height) / 2
                text: String(row.index + 1)
                color: row.selected ? PlatformState.accent_hover : "#b6b3a8"
                font.pixelSize: 9
                font.weight: Font.Bold
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Text {
            objectName: "spot_mode"
            textFormat: Text.PlainText
            x: 34
            width: Math.max(0, size_text.x - 8 - x)
            height: 32
            text: row.spot && row.spot.clone ? "Clone" : "Heal"
            color: "#eeece6"
            font.pixelSize: 12
            font.weight: row.selected ? Font.DemiBold : Font.Normal
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: size_text
            objectName: "spot_size"
            textFormat: Text.PlainText
            x: remove.x - 8 - width
            height: 32
            text: row.spot && row.spot.size !== undefined ? row.spot.size : ""
            color: "#858277"
            font.pixelSize: 11
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Rectangle {
            id: remove
            objectName: "remove_spot"
            // 16 px icon with 7 px on either side.
            width: 30
            height: 26
            x: row.width - 2 - width
            y: 3
            radius: 6
            color: remove_touch.pressed ? "#2a2a25" : remove_touch.containsMouse ? "#22221e" : "transparent"
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

            Icon {
                objectName: "remove_icon"
                x: 7
                y: 5
                width: 16
                height: 16
                source: "qrc:/vantrel/icons/trash-2.svg"
                color: remove_touch.containsMouse ? "#eeece6" : "#b6b3a8"
            }

            MouseArea {
                id: remove_touch
                objectName: "remove_touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: HealState.delete_spot(row.index)
            }

            TooltipArea {
                anchors.fill: parent
                tooltip: "Remove this spot"
                shortcut: ""
                has_hover: remove_touch.containsMouse
                pressed: remove_touch.pressed
                anchor_width: remove.width
                anchor_height: 26
            }
        }
    }
}
