import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.Masks

// The floating MASKS panel at the top right of the canvas: the header with the Overlay switch and
// close, the add-mask tiles and, while the photo has masks, the mask list. It keeps no state: all
// it shows is MasksState's, and its buttons fire MasksState's callbacks.
Item {
    id: panel
    objectName: "masks_panel"

    // What the editor view hands in.
    property real view_width: 0
    property real view_height: 0
    property real right_inset: 0
    property real bottom_inset: 0
    property bool tall_rows: false

    readonly property bool mask_selected: MasksState.selected_layer >= 0
    readonly property bool has_rows: MasksState.rows.count > 0
    readonly property var place: MaskRules.panel_place(view_width, view_height, right_inset, bottom_inset,
                                                       tiles.implicitHeight,
                                                       list.item ? list.item.content_height : 0)
    readonly property real max_panel_height: place.max_height
    readonly property real panel_height: place.height

    function overlay_clicked() { MasksState.toggle_mask_mode() }
    function close_clicked() { MasksState.close_tool() }

    x: place.x
    y: 12
    width: 296
    height: panel_height

    BoxShadow {
        width: panel.width
        height: panel.height
        colour: "#80000000"
        radius: PlatformState.corner_radius
        blur: 24
        offset_y: 6
    }

    Rectangle {
        id: frame
        objectName: "masks_frame"
        width: panel.width
        height: panel.height
        radius: PlatformState.corner_radius
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0.9)
        border.width: 1
        border.color: "#3a3a33"

        // Behind everything: wheel turns and clicks on the panel never reach the photo.
        MouseArea {
            objectName: "event_catcher"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: header
            objectName: "masks_header"
            x: 6
            y: 6
            width: 284
            height: 30

            readonly property var cells: WidgetRules.solve_box(
                [{ min: 0, preferred: title.implicitWidth, stretch: 1 },
                 { min: overlay_button.implicitWidth, preferred: overlay_button.implicitWidth, max: overlay_button.implicitWidth },
                 { min: 30, preferred: 30, max: 30 }],
                { padding_start: 8, padding_end: 0, spacing: 2 }, width)

            Text {
                id: title
                objectName: "masks_title"
                x: header.cells[0].position
                width: header.cells[0].size
                height: 30
                text: "MASKS"
                font.family: "Inter"
                font.pixelSize: 11
                font.weight: 600
                color: "#b6b3a8"
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: "MASKS"
            }

            MaskIconButton {
                id: overlay_button
                objectName: "overlay_button"
                x: header.cells[1].position
                width: header.cells[1].size
                enabled: panel.mask_selected
                on: MasksState.mask_mode
                icon: "qrc:/vantrel/icons/eye.svg"
                label: "Overlay"
                tooltip: WindowState.mask_overlay_shortcut.label
                shortcut: WindowState.mask_overlay_shortcut.keys
                onClicked: panel.overlay_clicked()
            }

            MaskIconButton {
                objectName: "close_button"
                x: header.cells[2].position
                width: header.cells[2].size
                icon: "qrc:/vantrel/icons/x.svg"
                tooltip: WindowState.masks_shortcut.label
                shortcut: WindowState.masks_shortcut.keys
                onClicked: panel.close_clicked()
            }
        }

        AddMaskTileRow {
            id: tiles
            objectName: "tile_row"
            x: 6
            y: panel.place.tiles_y
            width: 284
        }

        Loader {
            id: list
            objectName: "mask_list_place"
            active: panel.has_rows
            x: 6
            y: panel.place.list_y
            width: 284
            height: panel.place.list_height
            sourceComponent: MaskListView {
                width: 284
                height: panel.place.list_height
                tall_rows: panel.tall_rows
            }
        }
    }
}
