import QtQuick
import Vantrel.Widgets

// The ordinary button's optional icon: 14 px, light while its button is enabled and muted while
// it is not. The button creates it only while it has an icon and places it in its content row.
Icon {
    property bool button_enabled: true
    property real button_height: 32

    width: 14
    height: 14
    y: (button_height - 14) / 2
    color: button_enabled ? "#eeece6" : "#858277"
}
