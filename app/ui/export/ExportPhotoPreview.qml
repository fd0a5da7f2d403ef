import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The one photo of an export, as large as fits the area, in the shape of the image that will be
// written, over a soft shadow; a click on it places the watermark.
Item {
    id: root

    property real available_width: width
    property real available_height: height

    readonly property real ratio: ExportPhotoRules.fit_ratio(
        ExportPhotoRules.picture_ratio(preview_item.natural_width, preview_item.natural_height),
        SettingsState.export_resize, SettingsState.export_keep_proportions, SettingsState.export_long_edge,
        SettingsState.export_exact_height)
    readonly property var box: ExportPhotoRules.photo_preview(available_width, available_height, ratio)
    readonly property real preview_width: box.width

    BoxShadow {
        objectName: "shadow"
        x: root.box.x
        y: root.box.y
        width: root.box.width
        height: root.box.height
        radius: 2
        blur: 24
        colour: "#80000000"
        hollow: true
    }

    WatermarkPreview {
        id: preview_item
        objectName: "preview"
        x: root.box.x
        y: root.box.y
        width: root.box.width
        height: root.box.height
        radius: 2
        placement_enabled: true
        image: DialogsState.export_preview
    }

}
