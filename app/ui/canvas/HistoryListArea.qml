import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The scrolling part of the history panel: one row per step, newest first, 2 px apart, with the
// overlay scroll bar. Wheel and drag scroll it only while the history can be used; the bar drags
// it always.
Item {
    id: area

    property bool tall_rows: false
    // The rows' full height: what the list would take with room for all of them.
    readonly property real content_height: column.implicitHeight
    readonly property alias flickable: flick
    readonly property alias scroll_bar: bar

    implicitWidth: 248
    implicitHeight: content_height

    Flickable {
        id: flick
        objectName: "history_flickable"
        width: area.width
        height: area.height
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: HistoryState.available
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Rows leaving the end of a shorter list must not leave it scrolled past its end.
        onContentHeightChanged: returnToBounds()

        Column {
            id: column
            objectName: "history_column"
            width: flick.width
            spacing: 2

            Repeater {
                objectName: "history_rows"
                model: HistoryState.steps
                // The row follows its record as the model changes it in place.
                delegate: HistoryStepRow {
                    required property var model
                    width: column.width
                    row: model.value
                    tall_rows: area.tall_rows
                }
            }
        }
    }

    OverlayScrollBar {
        objectName: "history_scroll_bar"
        id: bar
        flickable: flick
        width: area.width
        height: area.height
    }
}
