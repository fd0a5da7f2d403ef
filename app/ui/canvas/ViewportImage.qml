import QtQuick
import Vantrel.Globals
import Vantrel.Common
import Vantrel.Widgets

// The rendered photo on the canvas, on a soft shadow: centred in its box and moved by the view's
// origin and offset, at the image's own size (nothing while it has no pixels). A left drag on it
// is reported with its phases.
Item {
    id: element
    property real box_width: 0
    property real box_height: 0
    property bool takes_drags: true

    readonly property bool has_pixels: EditorState.viewport_image_width > 0 && EditorState.viewport_image_height > 0
    width: has_pixels ? EditorState.viewport_image_width : 0
    height: has_pixels ? EditorState.viewport_image_height : 0
    x: (box_width - width) / 2 + EditorState.image_origin_x + EditorState.view_offset_x
    y: (box_height - height) / 2 + EditorState.image_origin_y + EditorState.view_offset_y

    BoxShadow {
        objectName: "viewport_shadow"
        // A picture that fills the canvas casts its shadow outside it, where nothing shows; none
        // is drawn then, so that no rim shows through while the photo fades in.
        visible: element.has_pixels && (element.width < element.box_width || element.height < element.box_height)
        width: element.width
        height: element.height
        colour: Qt.rgba(0, 0, 0, 0x90 / 255)
        blur: 20
        offset_y: 4
        radius: PlatformState.corner_radius
        hollow: true
    }

    Rectangle {
        anchors.fill: parent
        color: "#0a0a09"
    }

    EngineImage {
        id: viewport_image
        objectName: "viewport_image"
        anchors.fill: parent
    }

    MouseArea {
        objectName: "viewport_touch"
        anchors.fill: parent
        enabled: element.takes_drags
        property bool dragging: false
        cursorShape: dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor
        onPressed: mouse => {
            if (mouse.button !== Qt.LeftButton) return
            dragging = true
            EditorState.pan_gesture(mouse.x, 0, mouse.y)
        }
        onPositionChanged: mouse => { if (dragging) EditorState.pan_gesture(mouse.x, 1, mouse.y) }
        onReleased: mouse => {
            if (!dragging) return
            dragging = false
            EditorState.pan_gesture(mouse.x, 2, mouse.y)
        }
        onCanceled: dragging = false
    }
}
