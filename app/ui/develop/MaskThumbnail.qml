import QtQuick
import Vantrel.Common
import Vantrel.Develop

// A mask layer's picture in a black frame with a thin rounded border; the picture is contained
// in 34 x 22 px. Its size hints are the picture's: 0 by 0 until one arrives.
Item {
    id: root

    // The mask's grey picture (a QImage), or the "thumbnail" of row `row` of `model` (a row model,
    // read on the C++ side); none shows an empty frame.
    property var image
    property var model: null
    property int row: -1

    readonly property var hints: DevelopRules.thumbnail_hints(picture.natural_width, picture.natural_height)

    implicitWidth: hints.width
    implicitHeight: hints.height

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        radius: 3
        color: "#000000"
    }

    Item {
        x: 1
        y: 1
        width: Math.max(root.width - 2, 0)
        height: Math.max(root.height - 2, 0)
        clip: true

        StillImage {
            id: picture
            objectName: "picture"
            width: 34
            height: 22
            image: root.image
            model: root.model
            row: root.row
            field: "thumbnail"
        }
    }

    // The border on top, so the picture's corners never cover the rounded edge.
    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: "#3a3a33"
    }
}
