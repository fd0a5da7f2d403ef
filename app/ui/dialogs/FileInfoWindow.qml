import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// Everything known about the open photo: the photo's name in the header and one line per
// entry of `rows`, grouped under section headings. The editor builds the entries.
ScrollingWindow {
    id: window

    property var rows: DialogsState.file_info_rows
    // Bound by the modal layer to the open photo's file name.
    property string file_name: ""

    objectName: "file_info_window"
    max_width: 560
    header_height: Math.max(30, Math.ceil(title_metrics.height))

    FontMetrics {
        id: title_metrics
        font.family: "Inter"
        font.pixelSize: 18
        font.weight: 600
        // The title is the file's name as it is: the typeface's contextual forms would draw the x
        // of 1200x800 as ×.
        font.preferShaping: false
    }

    header: [
        Icon {
            objectName: "info_icon"
            x: 0
            y: (window.header_height - 18) / 2
            width: 18
            height: 18
            source: "qrc:/vantrel/icons/info.svg"
            color: PlatformState.alternate_palette ? "#edc47b" : "#f5c26e"
        },
        Text {
            objectName: "title"
            textFormat: Text.PlainText
            x: 28
            width: Math.max(0, window.header_width - 6 - 30 - 10 - 28)
            height: window.header_height
            text: window.file_name
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
            font: title_metrics.font
            color: "#eeece6"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    ]

    row_model: window.rows
    row_delegate: FileInfoRow {
        // The row model's own role, not modelData: modelData misses rows changed in place.
        required property var model
        width: window.list_width - 6
        entry: model.value !== undefined ? model.value : model.modelData
    }
}
