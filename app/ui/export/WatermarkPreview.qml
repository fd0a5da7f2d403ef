import QtQuick
import Vantrel.Common
import Vantrel.Globals
import Vantrel.Export

// A photo as it will be exported, with the watermark drawn at its anchor, size, inset and
// opacity. With placement on, the pointer over the photo shows a grid of thirds and a click
// writes the third under it as the anchor; without a watermark there is nothing to place.
Rectangle {
    id: root

    property alias image: photo.image
    property bool placement_enabled: false
    // The photo's size in pixels.
    readonly property alias natural_width: photo.natural_width
    readonly property alias natural_height: photo.natural_height

    readonly property bool overlay_visible: SettingsState.watermark_kind !== 0
                                           && ExportPhotoRules.picture_width(DialogsState.watermark_image) !== 0
    readonly property var overlay: ExportPhotoRules.watermark_overlay(width, height, SettingsState.watermark_size,
                                                                      SettingsState.watermark_inset,
                                                                      DialogsState.watermark_aspect,
                                                                      DialogsState.watermark_is_vertical,
                                                                      SettingsState.watermark_anchor)

    implicitWidth: photo.natural_width
    implicitHeight: photo.natural_width > 0 ? photo.natural_height * width / photo.natural_width : 0
    color: "#1a1a17"

    Item {
        objectName: "clip"
        width: root.width
        height: root.height
        clip: true

        StillImage {
            id: photo
            objectName: "photo"
            width: root.width
            height: root.height
            cover: true
        }

        Loader {
            objectName: "thirds_grid"
            active: root.placement_enabled && touch.containsMouse
            width: root.width
            height: root.height
            sourceComponent: Item {
                Repeater {
                    model: [1, 2]
                    Rectangle {
                        required property int modelData
                        x: root.width * modelData / 3
                        width: 1
                        height: root.height
                        color: "#30ffffff"
                    }
                }
                Repeater {
                    model: [1, 2]
                    Rectangle {
                        required property int modelData
                        y: root.height * modelData / 3
                        width: root.width
                        height: 1
                        color: "#30ffffff"
                    }
                }
            }
        }

        Loader {
            objectName: "watermark"
            active: root.overlay_visible
            x: root.overlay.x
            y: root.overlay.y
            width: root.overlay.width
            height: root.overlay.height
            opacity: SettingsState.watermark_opacity / 100
            sourceComponent: StillImage {
                stretch: true
                image: DialogsState.watermark_image
            }
        }

        MouseArea {
            id: touch
            objectName: "touch"
            width: root.width
            height: root.height
            enabled: root.placement_enabled && root.overlay_visible
            hoverEnabled: enabled
            cursorShape: enabled ? Qt.CrossCursor : Qt.ArrowCursor
            onClicked: (mouse) => SettingsState.watermark_anchor = ExportPhotoRules.anchor_at(mouse.x, mouse.y, root.width,
                                                                                              root.height)
        }
    }
}
