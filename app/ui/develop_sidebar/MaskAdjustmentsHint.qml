import QtQuick
import Vantrel.Globals

// What the panel says in mask mode while no mask is selected: how to get one to adjust.
Text {
    objectName: "mask_hint_text"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    color: "#858277"
    font.pixelSize: 12
    text: MasksState.mask_count > 0 ? "Select a mask to adjust it." : "Add a mask to adjust part of the photo."
}
