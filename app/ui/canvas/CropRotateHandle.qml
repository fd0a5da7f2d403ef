import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// The knob above the crop box that straightens the photo: a white disc with a turning arrow on a
// stem down to the box, accent-coloured while held. Holding it switches the crop grid to fine
// lines (CropState.straightening) and shows the angle beside it.
Item {
    id: knob
    property var box: ({ x: 0, y: 0, width: 0, height: 0 })
    readonly property bool held: area.held

    readonly property var place: CropRules.knob_place(box.x, box.y, box.width, box.height)
    x: place.x
    y: place.y
    width: 32
    height: 32

    onHeldChanged: CropState.straightening = held
    Component.onDestruction: if (held) CropState.straightening = false

    Rectangle {
        objectName: "knob_stem"
        x: 15.25
        y: 25
        width: 1.5
        height: 32
        color: Qt.rgba(1, 1, 1, 0xc0 / 255)
    }

    BoxShadow {
        x: 7
        y: 7
        width: 18
        height: 18
        radius: 9
        blur: 4
        colour: Qt.rgba(0, 0, 0, 0x90 / 255)
    }

    Rectangle {
        objectName: "knob_disc"
        x: 7
        y: 7
        width: 18
        height: 18
        radius: 9
        color: knob.held ? PlatformState.accent : "#ffffff"

        Icon {
            objectName: "knob_icon"
            x: 3
            y: 3
            width: 12
            height: 12
            source: "qrc:/vantrel/icons/rotate-cw.svg"
            color: knob.held ? "#0a0a09" : "#22221e"
        }
    }

    Loader {
        objectName: "angle_label_place"
        active: knob.held
        x: 38
        y: 5
        sourceComponent: CropAngleLabel {}
    }

    CropDragArea {
        id: area
        objectName: "knob_area"
        anchors.fill: parent
        cursor: Qt.OpenHandCursor
        held_cursor: Qt.ClosedHandCursor
        // In canvas pixels: the knob's top lies 50 px above the box's top.
        onDragged: (x, phase, y) => CropState.drag_crop(knob.x + x, phase, knob.box.y - 50 + y)
    }
}
