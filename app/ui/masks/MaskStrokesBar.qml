import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Masks

// What a strokes row shows: "+" or "−", the brush and "Brush (adds)" or "Brush (subtracts)", and
// while the row is hovered or selected a button that removes these strokes.
Item {
    id: bar
    objectName: "strokes_bar"

    required property Item row_item
    readonly property int part: row_item.part
    readonly property bool adds: part === 1
    readonly property bool selected: row_item.selected
    readonly property real frame_height: row_item.frame_height
    readonly property color accent: PlatformState.accent_hover

    readonly property var cells: WidgetRules.solve_box(
        [{ min: 12, preferred: 12, max: 12 },
         { min: 14, preferred: 14, max: 14 },
         { min: 0, preferred: label.implicitWidth, stretch: 1 },
         { min: 30, preferred: 30, visible: row_item.highlighted }],
        { padding_start: 44, padding_end: 2, spacing: 8, alignment: "stretch" }, width)

    function remove_strokes() { MasksState.remove_part(part) }

    Text {
        objectName: "sign"
        textFormat: Text.PlainText
        x: bar.cells[0].position
        width: 12
        height: bar.frame_height
        text: bar.adds ? "+" : "\u2212"
        font.family: "Inter"
        font.pixelSize: 14
        font.weight: 600
        color: bar.selected ? bar.accent : "#b6b3a8"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Icon {
        objectName: "brush_icon"
        x: bar.cells[1].position
        y: Math.round((bar.frame_height - 14) / 2)
        width: 14
        height: 14
        source: "qrc:/vantrel/icons/brush.svg"
        color: bar.selected ? bar.accent : "#858277"
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: label
        objectName: "label"
        textFormat: Text.PlainText
        x: bar.cells[2].position
        width: bar.cells[2].size
        height: bar.frame_height
        text: bar.adds ? "Brush (adds)" : "Brush (subtracts)"
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: bar.selected ? 600 : 400
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "remove_place"
        active: bar.row_item.highlighted
        x: bar.cells[3].position
        y: Math.round((bar.frame_height - 30) / 2)
        width: bar.cells[3].size
        height: 30
        sourceComponent: MaskIconButton {
            objectName: "remove_strokes_button"
            width: bar.cells[3].size
            icon: "qrc:/vantrel/icons/trash-2.svg"
            tooltip: "Remove these strokes"
            onClicked: bar.remove_strokes()
        }
    }
}
