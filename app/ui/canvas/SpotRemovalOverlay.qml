import QtQuick
import QtQuick.Shapes
import Vantrel.Globals
import Vantrel.Canvas

// The spot tool's marks over the photo: the arrows from each source to its spot, two rings per
// spot (the source, then the spot over it) and, while the pointer hovers with no part of a spot
// selected, the brush ring at the pointer. Draws only; the pointer layer beneath takes the input.
Item {
    id: overlay
    property bool hover: false
    property real pointer_x: 0
    property real pointer_y: 0

    Loader {
        objectName: "spot_arrows_place"
        active: HealState.arrows !== ""
        sourceComponent: Shape {
            objectName: "spot_arrows"
            width: overlay.width
            height: overlay.height
            ShapePath {
                fillColor: Qt.rgba(1, 1, 1, 0xb0 / 255)
                strokeColor: Qt.rgba(1, 1, 1, 0x90 / 255)
                strokeWidth: 1
                miterLimit: 4
                PathSvg { path: HealState.arrows }
            }
        }
    }

    Repeater {
        objectName: "spot_pairs"
        model: HealState.markers
        Item {
            id: pair
            // The row model's own role, not modelData: modelData misses rows changed in place.
            required property var model
            readonly property var spot: model.value !== undefined ? model.value : model.modelData
            required property int index
            width: overlay.width
            height: overlay.height
            readonly property bool listed: HealState.highlighted_spot === index
            readonly property bool chosen: HealState.selected_spot === index

            RingMarker {
                objectName: "source_ring"
                center_x: pair.spot.source_x
                center_y: pair.spot.source_y
                ring_radius: pair.spot.radius
                is_source: true
                selected: pair.spot.selected
                highlighted: (pair.chosen && HealState.selected_part === 2) || pair.listed
            }
            RingMarker {
                objectName: "spot_ring"
                center_x: pair.spot.x
                center_y: pair.spot.y
                ring_radius: pair.spot.radius
                selected: pair.spot.selected
                highlighted: (pair.chosen && HealState.selected_part === 1) || pair.listed
            }
        }
    }

    Loader {
        objectName: "spot_brush_place"
        active: overlay.hover && HealState.selected_part === 0
        sourceComponent: RingMarker {
            objectName: "spot_brush"
            center_x: overlay.pointer_x
            center_y: overlay.pointer_y
            ring_radius: HealState.brush_radius
            highlighted: true
            crosshair: true
        }
    }
}
