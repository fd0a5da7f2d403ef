import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The window's tooltip layer, above the dialogs: the one tooltip card while a tooltip area has
// published its tooltip. It takes no input, so the pointer reaches whatever lies under the card.
Item {
    id: tooltip_layer

    Loader {
        objectName: "tooltip_bubble"
        active: TooltipState.visible
        sourceComponent: TooltipCard {
            window_width: tooltip_layer.width
            window_height: tooltip_layer.height
        }
    }
}
