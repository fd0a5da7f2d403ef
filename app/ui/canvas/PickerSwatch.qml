import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// The colour under the pointer while picking: a 44 px disc up and right of the pointer, moved to
// the other side where it would leave the canvas at the right or the top.
Item {
    id: swatch
    property real pointer_x: 0
    property real pointer_y: 0
    property real canvas_width: 0
    property bool large_handles: false

    readonly property var place: OverlayRules.swatch_place(pointer_x, pointer_y, canvas_width, large_handles)
    x: place.x
    y: place.y
    width: 44
    height: 44

    BoxShadow {
        width: 44
        height: 44
        radius: 22
        offset_y: 2
        blur: 10
        colour: Qt.rgba(0, 0, 0, 0xa0 / 255)
    }
    Rectangle {
        objectName: "swatch_disc"
        width: 44
        height: 44
        radius: 22
        // The picked colour is opaque; the alpha only tells whether there is one.
        color: Qt.rgba(EditorState.picked_color.r, EditorState.picked_color.g, EditorState.picked_color.b, 1)
        border.width: 3
        border.color: "#ffffff"
    }
}
