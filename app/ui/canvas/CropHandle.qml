import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// One of the eight resize handles of the crop box: a 32 px touch box on a corner or an edge,
// white marks on a faint shadow (an L into the box at the corners, one bar on the edges).
Item {
    id: handle
    property int handle_index: 0
    property var box: ({ x: 0, y: 0, width: 0, height: 0 })

    readonly property var place: CropRules.handle_place(handle_index, box.x, box.y, box.width, box.height)
    x: place.x
    y: place.y
    width: 32
    height: 32

    Repeater {
        objectName: "handle_marks"
        model: CropRules.handle_marks(handle.handle_index)
        Item {
            required property var modelData
            objectName: "handle_mark"
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            BoxShadow {
                width: parent.width
                height: parent.height
                blur: 3
                colour: Qt.rgba(0, 0, 0, 0x90 / 255)
            }
            Rectangle {
                anchors.fill: parent
                color: "#ffffff"
            }
        }
    }

    CropDragArea {
        objectName: "handle_area"
        anchors.fill: parent
        cursor: CropRules.handle_cursor(handle.handle_index)
        onDragged: (x, phase, y) => CropState.drag_handle(handle.handle_index, handle.x + x, phase, handle.y + y)
    }
}
