import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// Paint or Erase for a brush mask: shows MasksState.brush_erase and writes it. The choice lives in
// the global, so it is still set when the bar comes back.
SegmentedControl {
    id: choice
    objectName: "paint_erase_choice"

    labels: ["Paint", "Erase"]
    width: 130
    height: 28
    Binding on current_index { value: MasksState.brush_erase ? 1 : 0 }
    onSelected: index => MasksState.brush_erase = index === 1
}
