import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Chrome

// The 26 px status bar along the bottom of the window column: the status message, the zoom while
// a RAW file's preview shows and the file develops, the frame-rate light and the development-build
// badge. Its bottom corners follow the window's radius.
Item {
    id: root

    property string status_message: ""
    property int photo_state: 0
    property bool frame_rate_active: false
    property string frame_rate_text: ""
    property bool show_build_badge: false

    // The row: 14 px in from each side, 16 px between cells. The message takes what the other
    // cells leave (it is cut first); an absent cell takes no room and no spacing.
    readonly property var row: StatusBarRules.row(message.implicitWidth,
                                                  zoom_label.item ? zoom_label.item.implicitWidth : -1,
                                                  activity_text.implicitWidth,
                                                  build_badge.item ? build_badge.item.implicitWidth : -1,
                                                  width)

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

    Text {
        id: message
        objectName: "status_message"
        textFormat: Text.PlainText
        x: root.row.status_x
        width: root.row.status_width
        height: 26
        text: root.status_message
        font.pixelSize: 11
        color: "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: zoom_label
        objectName: "zoom_label"
        x: root.row.zoom_x
        active: root.photo_state === 3
        sourceComponent: Text {
            textFormat: Text.PlainText
            height: 26
            text: EditorState.zoom_text
            font.pixelSize: 11
            color: "#858277"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: activity
        objectName: "activity_indicator"
        x: root.row.activity_x
        width: 12 + root.row.activity_label_width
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
            textFormat: Text.PlainText
            x: 12
            width: root.row.activity_label_width
            height: 26
            text: root.frame_rate_text
            font.pixelSize: 11
            font.weight: 600
            color: root.frame_rate_active ? "#b6b3a8" : "#858277"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        id: build_badge
        objectName: "build_badge"
        x: root.row.badge_x
        active: root.show_build_badge
        sourceComponent: Text {
            height: 26
            text: "DEVELOPMENT BUILD"
            font.pixelSize: 10
            font.weight: 600
            font.letterSpacing: 1
            color: "#858277"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
