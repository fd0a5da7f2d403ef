import QtQuick
import Vantrel.Globals
import Vantrel.Masks

// Inverts the row's mask: it selects everything but what it covered. Lit while inverted.
MaskIconButton {
    id: toggle
    objectName: "invert_toggle"

    property bool inverted: false
    property int mask_index: -1
    readonly property string invert_tooltip: inverted ? "Inverted: select the rest again" : "Invert: select everything else"

    function toggle() { MasksState.toggle_second_switch(mask_index) }

    on: inverted
    icon: "qrc:/vantrel/icons/contrast.svg"
    tooltip: invert_tooltip
    onClicked: toggle.toggle()
}
