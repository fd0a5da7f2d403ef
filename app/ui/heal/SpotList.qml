import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Heal

// The open photo's heal and clone spots, one row each, 2 px apart: at most 204 px of them show,
// the rest scroll under a thin overlay scroll bar. The section sets the width; the list asks for
// exactly its visible height.
Item {
    id: list

    readonly property int row_count: rows.count
    // The rows' column: n × 32 + (n − 1) × 2.
    readonly property real content_height: row_count > 0 ? row_count * 34 - 2 : 0
    readonly property real visible_height: Math.min(content_height, 204)
    readonly property real scroll_range: content_height - visible_height
    property alias flickable: viewport
    property alias scroll_bar: bar

    implicitHeight: visible_height
    height: visible_height

    Flickable {
        id: viewport
        objectName: "spot_viewport"
        width: list.width
        height: list.visible_height
        contentWidth: width
        contentHeight: list.content_height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            width: list.width
            spacing: 2

            Repeater {
                id: rows
                model: HealState.spots
                delegate: SpotListRow {
                    required property var value
                    objectName: "spot_row_" + index
                    spot: value
                    width: list.width
                }
            }
        }
    }

    OverlayScrollBar {
        id: bar
        objectName: "spot_scroll_bar"
        width: list.width
        height: list.visible_height
        flickable: viewport
    }
}
