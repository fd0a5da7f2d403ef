import QtQuick
import Vantrel.Develop

// A mask layer's picture in a black frame with a thin rounded border; the picture is contained
// in 34 x 22 px. Its size hints are the picture's: 0 by 0 until one arrives.
Item {
    id: root

    property alias image: picture.source

    readonly property var hints: DevelopRules.thumbnail_hints(picture.sourceSize.width, picture.sourceSize.height)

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

        Image {
            id: picture
            objectName: "picture"
            width: 34
            height: 22
            fillMode: Image.PreserveAspectFit
            smooth: true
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
