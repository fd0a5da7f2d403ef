import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.Masks

// What a mask row shows: the eye button, the thumbnail, the kind icon and the name, then the busy
// spinner, the invert toggle and the move and delete buttons when they apply. Clicks outside the
// buttons reach the row beneath.
Item {
    id: line
    objectName: "mask_line"

    required property Item row_item
    readonly property var row: row_item.row
    readonly property int mask_index: row.index ?? -1
    readonly property bool mask_visible: row.visible !== false
    readonly property bool inverted: row.invert === true
    readonly property bool busy: row.busy === true
    readonly property bool shows_invert: row_item.highlighted || inverted
    readonly property bool shows_buttons: row_item.highlighted
    readonly property real frame_height: row_item.frame_height
    readonly property url visibility_icon: mask_visible ? "qrc:/vantrel/icons/eye.svg" : "qrc:/vantrel/icons/eye-off.svg"
    readonly property string visibility_tooltip: mask_visible ? "Hide the mask's effect" : "Show the mask's effect"
    readonly property var kind_icons: ["panel-top-dashed", "circle-dot-dashed", "brush", "person-standing", "image"]
    readonly property url kind_icon: "qrc:/vantrel/icons/" + (kind_icons[row.kind ?? 0] ?? "brush") + ".svg"

    readonly property var cells: WidgetRules.solve_box(
        [{ min: 30, preferred: 30 },
         { min: 36, preferred: 36, max: 36 },
         { min: 2, preferred: 2, max: 2 },
         { min: 14, preferred: 14, max: 14 },
         { min: 0, preferred: name.implicitWidth, stretch: 1 },
         { min: 16, preferred: 16, max: 16, visible: busy },
         { min: 30, preferred: 30, visible: shows_invert },
         { min: 90, preferred: 90, visible: shows_buttons }],
        { padding_start: 2, padding_end: 2, spacing: 4 }, width)

    function toggle_visible() { MasksState.toggle_first_switch(mask_index) }
    function centred(h) { return Math.round((frame_height - h) / 2) }

    MaskIconButton {
        objectName: "eye_button"
        x: line.cells[0].position
        y: line.centred(30)
        width: line.cells[0].size
        icon: line.visibility_icon
        tooltip: line.visibility_tooltip
        onClicked: line.toggle_visible()
    }

    Item {
        objectName: "thumbnail_group"
        x: line.cells[1].position
        y: line.centred(24)
        width: 36
        height: 24
        opacity: line.mask_visible ? 1 : 0.5

        MaskThumbnail {
            objectName: "thumbnail"
            width: 36
            height: 24
            model: line.row_item.list_model
            row: line.row_item.list_row
        }
    }

    Icon {
        objectName: "kind_icon"
        x: line.cells[3].position
        y: line.centred(14)
        width: 14
        height: 14
        source: line.kind_icon
        color: line.row_item.selected ? PlatformState.accent_hover : "#858277"
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: name
        objectName: "name"
        textFormat: Text.PlainText
        x: line.cells[4].position
        width: line.cells[4].size
        height: line.frame_height
        text: line.row.name ?? ""
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: line.row_item.selected ? 600 : 400
        color: line.mask_visible ? "#eeece6" : "#858277"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "spinner_place"
        active: line.busy
        x: line.cells[5].position
        y: line.centred(16)
        width: 16
        height: 16
        sourceComponent: Spinner { width: 16; height: 16 }
    }

    Loader {
        objectName: "invert_place"
        active: line.shows_invert
        x: line.cells[6].position
        y: line.centred(30)
        width: line.cells[6].size
        height: 30
        sourceComponent: MaskInvertToggle {
            width: line.cells[6].size
            inverted: line.inverted
            mask_index: line.mask_index
        }
    }

    Loader {
        objectName: "buttons_place"
        active: line.shows_buttons
        x: line.cells[7].position
        width: line.cells[7].size
        height: line.frame_height
        sourceComponent: MaskListRowButtons {
            width: line.cells[7].size
            height: line.frame_height
            mask_index: line.mask_index
            is_last: line.row_item.is_last
        }
    }
}
