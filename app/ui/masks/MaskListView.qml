import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Masks

// The scrolling list of the photo's masks and their strokes, newest first, 2 px apart, under the
// overlay scroll bar. The rows are MasksState.rows as they come.
Item {
    id: list
    objectName: "mask_list"

    property bool tall_rows: false
    // All rows' height: what the list takes when the panel has room.
    readonly property real content_height: column.implicitHeight
    readonly property real min_height: Math.min(content_height, 120)
    readonly property alias flickable: flick
    readonly property alias scroll_bar: bar

    implicitWidth: 284
    implicitHeight: content_height

    Flickable {
        id: flick
        objectName: "mask_flickable"
        width: list.width
        height: list.height
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentHeightChanged: returnToBounds()

        Column {
            id: column
            objectName: "mask_column"
            width: flick.width
            spacing: 2

            Repeater {
                objectName: "mask_rows"
                model: MasksState.rows
                delegate: MaskListRow {
                    required property var model
                    required property int index
                    objectName: "mask_row_" + index
                    width: column.width
                    row: model.value
                    list_model: MasksState.rows
                    list_row: index
                    tall_rows: list.tall_rows
                }
            }
        }
    }

    OverlayScrollBar {
        id: bar
        objectName: "mask_scroll_bar"
        flickable: flick
        width: list.width
        height: list.height
    }
}
