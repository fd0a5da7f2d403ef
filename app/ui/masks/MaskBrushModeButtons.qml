import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.Masks

// "+ Brush" and "− Brush" under the selected mask's group: they choose whether brush strokes add
// to the mask or take away from it. 28 px high, the buttons 24 px at the top.
Item {
    id: strip
    objectName: "brush_modes"

    readonly property var cells: WidgetRules.solve_box(
        [{ min: add.implicitWidth, preferred: add.implicitWidth, stretch: 1 },
         { min: subtract.implicitWidth, preferred: subtract.implicitWidth, stretch: 1 }],
        { padding_start: 44, padding_end: 0, spacing: 6, alignment: "stretch" }, width)

    implicitHeight: 28
    height: 28

    BrushModeButton {
        id: add
        objectName: "add_brush_button"
        x: strip.cells[0].position
        width: strip.cells[0].size
        height: 24
        label: "+ Brush"
        mode: 1
    }
    BrushModeButton {
        id: subtract
        objectName: "subtract_brush_button"
        x: strip.cells[1].position
        width: strip.cells[1].size
        height: 24
        label: "\u2212 Brush"
        mode: 2
    }
}
