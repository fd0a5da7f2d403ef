import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The options column's scroll area: the options panel 16 px in from both sides with 24 px below
// it, and the thin overlay bar at the right edge. The wheel always scrolls; a touch drag does
// unless the photo's viewport is busy; a mouse drag never does (it belongs to the controls).
Item {
    id: area

    // The width of the column the area sits in.
    property real column_width
    // The options panel takes any width.
    readonly property real panel_min_width: 0
    readonly property real panel_max_width: Infinity
    readonly property real content_height: ExportDialogRules.scroll_content_height(panel.implicitHeight, 0, Infinity)
    readonly property alias flickable: flick
    readonly property alias panel: panel

    width: ExportDialogRules.scroll_area_width(column_width, panel_min_width, panel_max_width)
    clip: true

    function scroll_to(y) {
        flick.contentY = Math.min(Math.max(y, 0), Math.max(flick.contentHeight - flick.height, 0))
    }

    // Under the content: wheel turns that no control takes end here.
    MouseArea {
        objectName: "options_wheel"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * 48
            area.scroll_to(flick.contentY - step)
        }
    }

    Flickable {
        id: flick
        objectName: "options_scroller"
        anchors.fill: parent
        interactive: false
        contentWidth: width
        contentHeight: area.content_height
        boundsBehavior: Flickable.StopAtBounds

        Item {
            objectName: "options_content"
            width: flick.width
            height: area.content_height

            ExportOptionsPanel {
                id: panel
                objectName: "options_panel"
                x: 16
                width: Math.max(0, area.width - 32)
                height: area.content_height - 24
            }
        }
    }

    DragHandler {
        id: touch_drag
        property real start_y: 0
        target: null
        acceptedDevices: PointerDevice.TouchScreen
        enabled: !ViewportState.interacting
        onActiveChanged: if (active) start_y = flick.contentY
        onTranslationChanged: if (active) area.scroll_to(start_y - translation.y)
    }

    OverlayScrollBar {
        objectName: "options_scroll_bar"
        anchors.fill: parent
        flickable: flick
    }
}
