import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The batch's photos by name, one row each, scrolling under the overlay bar.
Item {
    id: piece

    readonly property var rows: DialogsState.export_photos ? DialogsState.export_photos.values : []

    Flickable {
        id: flick
        objectName: "photo_list"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: column
            width: flick.width
            spacing: 4

            Repeater {
                model: piece.rows
                delegate: Text {
                    required property var modelData
                    width: column.width
                    text: modelData && modelData.name !== undefined ? String(modelData.name) : ""
                    font.family: "Inter"
                    font.pixelSize: 13
                    color: "#b6b3a8"
                    elide: Text.ElideRight
                }
            }
        }
    }

    Text {
        objectName: "empty_note"
        visible: piece.rows.length === 0
        anchors.centerIn: parent
        text: "No photos left to export"
        font.family: "Inter"
        font.pixelSize: 13
        color: "#858277"
    }

    OverlayScrollBar {
        anchors.fill: parent
        flickable: flick
    }
}
