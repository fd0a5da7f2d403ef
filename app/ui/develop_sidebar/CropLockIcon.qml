import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The picture on the crop panel's lock button: `lock` while the aspect is locked, `lock-open`
// otherwise, taken from the panel's `lock_icon` through a link that may outlive the panel (a
// panel being torn down leaves the icon empty). The glyph swaps in place; the icon stays.
Item {
    id: root

    // The crop panel (anything with `lock_icon`); may turn null.
    property var panel: null
    property bool hovered: false
    readonly property url source: panel ? panel.lock_icon : ""

    implicitWidth: 16
    implicitHeight: 16

    Loader {
        objectName: "lock_icon_slot"
        anchors.fill: parent
        active: root.source.toString() !== ""
        sourceComponent: Icon {
            objectName: "lock_icon"
            source: root.source
            color: root.hovered || CropState.aspect_locked ? "#eeece6" : "#b6b3a8"
        }
    }
}
