import QtQuick
import Vantrel.Widgets

// The corner arrow before a sub-option: down, then right, in the secondary text colour.
Icon {
    objectName: "sub_option_marker"
    width: 14
    height: 14
    source: "qrc:/vantrel/icons/corner-arrow.svg"
    color: "#858277"
}
