import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The user's presets in a rounded frame: 40 px rows without spacing, at most 220 px of them
// showing; a longer list scrolls inside the frame under the shared overlay scroll bar.
Item {
    id: panel

    readonly property int count: SettingsState.user_presets.count
    readonly property real content_height: 40 * count
    readonly property real visible_height: Math.min(content_height, 220)
    readonly property alias list: list
    readonly property alias scroll_bar: scroll_bar

    function row_at(i) { return rows.itemAt(i) }

    implicitHeight: visible_height + 2

    Flickable {
        id: list
        objectName: "preset_list"
        x: 1
        y: 1
        width: Math.max(0, panel.width - 2)
        height: panel.visible_height
        contentWidth: width
        contentHeight: panel.content_height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            width: list.width

            Repeater {
                id: rows
                model: SettingsState.user_presets
                delegate: PresetListRow {
                    required property var value
                    required index
                    width: list.width
                    name: value
                    show_divider: index < panel.count - 1
                }
            }
        }
    }

    // Drawn over the rows so that they end inside the rounded border.
    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        color: "transparent"
        radius: 8
        border.width: 1
        border.color: "#3a3a33"
    }

    OverlayScrollBar {
        id: scroll_bar
        objectName: "preset_scroll_bar"
        flickable: list
        x: list.x
        y: list.y
        width: list.width
        height: list.height
    }
}
