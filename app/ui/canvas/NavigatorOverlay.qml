import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Common

// The photo in miniature at the top left: shades outside the shown part, a frame around it, and
// pressing or dragging moves the view.
Item {
    id: navigator
    objectName: "navigator"
    x: 14
    y: 14
    width: EditorState.navigator_width
    height: EditorState.navigator_height
    opacity: EditorState.navigator_visible ? 1 : 0
    Behavior on opacity {
        NumberAnimation { duration: PlatformState.animation_ms; easing.type: Easing.Linear }
    }

    readonly property var shades: CanvasGeometry.navigator_shades(
        width, height, EditorState.navigator_view_x, EditorState.navigator_view_y,
        EditorState.navigator_view_width, EditorState.navigator_view_height)

    // Fully faded out, the navigator neither draws nor takes the pointer.
    Item {
        objectName: "navigator_wrapper"
        width: 0
        height: 0
        clip: navigator.opacity <= 0
        visible: navigator.opacity > 0

        Item {
            width: navigator.width
            height: navigator.height

            Rectangle {
                x: -3
                y: 1
                width: parent.width + 6
                height: parent.height + 6
                radius: PlatformState.radius_medium
                color: "#40000000"
            }
            Rectangle {
                x: -3
                y: -3
                width: parent.width + 6
                height: parent.height + 6
                radius: PlatformState.radius_medium
                color: "#0a0a09"
                border.width: 1
                border.color: "#3a3a33"
            }
            EngineImage {
                objectName: "navigator_image"
                anchors.fill: parent
            }
            Repeater {
                model: ["top", "bottom", "left", "right"]
                Rectangle {
                    required property string modelData
                    objectName: "navigator_shade_" + modelData
                    readonly property var area: navigator.shades[modelData]
                    x: area.x
                    y: area.y
                    width: area.width
                    height: area.height
                    color: "#70000000"
                }
            }
            Rectangle {
                objectName: "navigator_view_frame"
                x: EditorState.navigator_view_x
                y: EditorState.navigator_view_y
                width: EditorState.navigator_view_width
                height: EditorState.navigator_view_height
                color: "transparent"
                border.width: 1.5
                border.color: "#ffffff"
            }
            MouseArea {
                objectName: "navigator_touch"
                anchors.fill: parent
                // Every button stops here, so none reaches the canvas below; only the left one
                // moves the view.
                acceptedButtons: Qt.AllButtons
                property bool dragging: false
                cursorShape: dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor
                onPressed: mouse => {
                    if (mouse.button !== Qt.LeftButton) return
                    dragging = true
                    EditorState.navigator_pointer(mouse.x, 0, mouse.y)
                }
                onPositionChanged: mouse => { if (dragging) EditorState.navigator_pointer(mouse.x, 1, mouse.y) }
                onReleased: mouse => {
                    if (mouse.button !== Qt.LeftButton || !dragging) return
                    dragging = false
                    EditorState.navigator_pointer(mouse.x, 2, mouse.y)
                }
                onCanceled: {
                    if (!dragging) return
                    dragging = false
                    EditorState.navigator_pointer(mouseX, 2, mouseY)
                }
                onWheel: wheel => wheel.accepted = true
            }
        }
    }
}
