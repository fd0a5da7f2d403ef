import QtQuick
import Vantrel.Common
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// One photo of the export's grid: its preview in the shape of the image that will be written
// (a placeholder until its thumbnail arrives), its name, and while the pointer is over the tile
// a button that leaves it out of the export. The tile changes nothing itself: `remove` asks.
Item {
    id: root

    property var photo: ({})
    property int index: 0
    // The list the tile's row is in: the thumbnail is read from it, row `index`.
    property var rows: DialogsState.export_photos
    signal remove()

    readonly property real ratio: ExportPhotoRules.fit_ratio(
        ExportPhotoRules.picture_ratio(thumbnail_holder.natural_width, thumbnail_holder.natural_height),
        SettingsState.export_resize, SettingsState.export_keep_proportions, SettingsState.export_long_edge,
        SettingsState.export_exact_height)
    readonly property var preview_box: ExportPhotoRules.tile_preview(width, ratio)
    readonly property real preview_width: preview_box.width

    height: width + 22

    // The row's thumbnail, read on the C++ side (a picture can't stay in a script value).
    StillImage {
        id: thumbnail_holder
        visible: false
        model: root.rows
        row: root.index
        field: "thumbnail"
    }

    Rectangle {
        objectName: "card"
        width: root.width
        height: root.height
        radius: 8
        color: hover.containsMouse ? "#22221e" : "#1a1a17"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    }

    Loader {
        objectName: "preview"
        active: thumbnail_holder.natural_width !== 0
        x: root.preview_box.x
        y: root.preview_box.y
        width: root.preview_box.width
        height: root.preview_box.height
        sourceComponent: WatermarkPreview {
            image: thumbnail_holder.image
        }
    }

    Loader {
        objectName: "placeholder"
        active: thumbnail_holder.natural_width === 0
        x: (root.width - 24) / 2
        y: x
        width: 24
        height: 24
        sourceComponent: Icon {
            source: "qrc:/vantrel/icons/image.svg"
            color: "#858277"
        }
    }

    Text {
        objectName: "name"
        textFormat: Text.PlainText
        x: 8
        y: root.width - 4
        width: Math.max(0, root.width - 16)
        height: 20
        text: root.photo && root.photo.name !== undefined ? root.photo.name : ""
        font.family: "Inter"
        font.pixelSize: 11
        // The typeface's contextual forms would draw the x of a_1200x800.jpg as ×, as the grid doesn't.
        font.preferShaping: false
        color: "#858277"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    MouseArea {
        id: hover
        objectName: "hover"
        width: root.width
        height: root.height
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

        Loader {
            objectName: "remove_slot"
            active: hover.containsMouse
            x: root.width - 32
            y: 6
            width: 26
            height: 26
            sourceComponent: ExportPhotoRemoveButton {
                onClicked: root.remove()
            }
        }
    }
}
