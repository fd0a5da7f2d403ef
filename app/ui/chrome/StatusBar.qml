import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The 26 px status bar along the bottom of the window column: the status message, the zoom while
// a photo is loaded, the frame-rate light and the development-build badge. Its bottom corners
// follow the window's radius.
Item {
    id: root

    property string status_message: ""
    property int photo_state: 0
    property bool frame_rate_active: false
    property string frame_rate_text: ""
    property bool show_build_badge: false

    height: 26

    // Square top corners: the rounded rectangle is covered above its radius.
    Rectangle {
        width: root.width
        height: root.height
        radius: KeymapState.window_radius
        color: "#141412"
    }
    Rectangle {
        width: root.width
        height: Math.max(0, root.height - KeymapState.window_radius)
        color: "#141412"
    }

    Divider { width: root.width }

    // The row: 14 px in from each side, 16 px between cells. The message takes what the other
    // cells leave (it is cut first); an absent cell takes no room and no spacing.
    Item {
        id: row
        x: 14
        width: Math.max(0, root.width - 28)
        height: root.height

        readonly property real zoom_room: zoom_label.item ? zoom_label.item.implicitWidth + 16 : 0
        readonly property real badge_room: build_badge.item ? build_badge.item.implicitWidth + 16 : 0
        readonly property real cells_room: zoom_room + 16 + activity.width + badge_room

        Text {
            objectName: "status_message"
            width: Math.max(0, row.width - row.cells_room)
            height: 26
            text: root.status_message
            font.pixelSize: 11
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        Loader {
            id: zoom_label
            objectName: "zoom_label"
            x: row.width - row.cells_room + 16
            active: root.photo_state === 3
            sourceComponent: Text {
                height: 26
                text: EditorState.zoom_text
                font.pixelSize: 11
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
            }
        }

        Item {
            id: activity
            x: row.width - row.cells_room + row.zoom_room + 16
            width: 6 + 6 + activity_text.width
            height: 26
            Rectangle {
                objectName: "activity_dot"
                y: 10
                width: 6
                height: 6
                radius: 3
                color: root.frame_rate_active ? PlatformState.green : "#858277"
            }
            Text {
                id: activity_text
                objectName: "activity_text"
                x: 12
                width: Math.max(52, implicitWidth)
                height: 26
                text: root.frame_rate_text
                font.pixelSize: 11
                font.weight: 600
                color: root.frame_rate_active ? "#b6b3a8" : "#858277"
                verticalAlignment: Text.AlignVCenter
            }
        }

        Loader {
            id: build_badge
            objectName: "build_badge"
            x: activity.x + activity.width + 16
            active: root.show_build_badge
            sourceComponent: Text {
                height: 26
                text: "DEVELOPMENT BUILD"
                font.pixelSize: 10
                font.weight: 600
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
