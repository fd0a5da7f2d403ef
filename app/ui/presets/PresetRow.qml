import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Presets

// One row of the presets picker's list: a grey section caption, or a preset with the check mark
// of the current one, its name, its tag badge and, for presets that can be favourites, the star.
Rectangle {
    id: row

    // The entry: {name, badge, is_header, can_favourite, is_favourite}.
    property var item: ({})
    property bool current: false

    signal hover_changed(bool hovered)
    signal clicked()
    signal favourite_clicked()

    readonly property bool is_header: !!(item && item.is_header)
    readonly property bool can_favourite: !!(item && item.can_favourite)
    readonly property bool is_favourite: !!(item && item.is_favourite)
    // Captions show no hover and report none.
    readonly property bool hovered: touch.containsMouse && !is_header
    readonly property color accent: PlatformState.accent

    // The three cells across the row, 8 px apart (also next to an empty cell).
    readonly property real left_padding: is_header ? 10 : 8
    readonly property real right_padding: can_favourite ? 34 : 8
    readonly property real check_x: left_padding
    readonly property real check_width: is_header ? 0 : 14
    readonly property real name_x: check_x + check_width + 8
    readonly property real badge_x: width - right_padding - badge.width
    readonly property real name_width: Math.max(0, badge_x - 8 - name_x)

    onHoveredChanged: hover_changed(hovered)

    radius: 6
    // Hover wins over the current row's accent.
    color: is_header ? "transparent"
         : hovered ? "#22221e"
         : current ? Qt.rgba(accent.r, accent.g, accent.b, 41 / 255) : "transparent"

    Item {
        objectName: "check_group"
        x: row.check_x
        y: (row.height - 14) / 2
        width: row.check_width
        height: 14
        opacity: row.current ? 1 : 0
        Icon {
            objectName: "check_icon"
            anchors.fill: parent
            source: "qrc:/vantrel/icons/check.svg"
            color: PlatformState.accent_hover
            Accessible.role: Accessible.Graphic
        }
    }

    Text {
        objectName: "preset_name"
        textFormat: Text.PlainText
        x: row.name_x
        width: row.name_width
        height: row.height
        text: row.item && row.item.name !== undefined ? row.item.name : ""
        color: row.is_header ? "#858277" : row.current ? "#eeece6" : "#b6b3a8"
        font.pixelSize: row.is_header ? 10 : 12
        font.weight: row.is_header ? Font.Bold : row.current ? Font.DemiBold : Font.Normal
        font.letterSpacing: row.is_header ? 1 : 0
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    PresetBadge {
        id: badge
        objectName: "preset_badge"
        x: row.badge_x
        y: (row.height - 16) / 2
        text: row.item && row.item.badge !== undefined ? row.item.badge : ""
    }

    MouseArea {
        id: touch
        objectName: "row_touch"
        anchors.fill: parent
        // Captions take no clicks; the star inside stays live either way.
        hoverEnabled: true
        acceptedButtons: row.is_header ? Qt.NoButton : Qt.LeftButton
        cursorShape: row.is_header ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: row.clicked()

        // Inside the row's area, so the row stays hovered while the pointer is on the star, and
        // above it, so a click on the star is not a click on the row.
        Loader {
            objectName: "favourite_slot"
            active: row.can_favourite
            x: row.width - 24 - 4
            y: (row.height - 24) / 2
            width: 24
            height: 24
            sourceComponent: PresetFavouriteButton {
                is_favourite: row.is_favourite
                row_hovered: row.hovered
                onClicked: row.favourite_clicked()
            }
        }
    }
}
