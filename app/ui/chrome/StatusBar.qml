import QtQuick
import QtQuick.Layouts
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

    RowLayout {
        x: 14
        width: Math.max(0, root.width - 28)
        height: root.height
        spacing: 16

        Text {
            objectName: "status_message"
            Layout.fillWidth: true
            Layout.preferredHeight: 26
            text: root.status_message
            font.pixelSize: 11
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        Loader {
            objectName: "zoom_label"
            active: root.photo_state === 3
            visible: active
            sourceComponent: Text {
                height: 26
                text: EditorState.zoom_text
                font.pixelSize: 11
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
            }
        }

        Row {
            spacing: 6
            Rectangle {
                objectName: "activity_dot"
                y: 10
                width: 6
                height: 6
                radius: 3
                color: root.frame_rate_active ? PlatformState.green : "#858277"
            }
            Text {
                objectName: "activity_text"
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
            objectName: "build_badge"
            active: root.show_build_badge
            visible: active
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
