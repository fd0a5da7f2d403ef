import QtQuick
import Vantrel.Chrome
import Vantrel.Globals
import Vantrel.Widgets

// The card in the lower left corner that reports a running export of several photos: title,
// one line of detail, the progress bar and "Stop", which pauses the export and asks what to do.
// Once the user stops it the card says so until the export ends, and "Stop" has done its work.
// Only the button takes input, greyed too; clicks elsewhere on the card reach what lies beneath.
Item {
    id: root

    // The window column's height and the two chrome flags that move the card up.
    property real column_height: 0
    property bool use_system_frame: false
    property bool show_status_bar: false

    readonly property bool paused: DialogsState.stop_export_prompt_open
    readonly property bool stopping: DialogsState.export_stopping
    readonly property real row_height: Math.max(32, text_column.implicitHeight)
    readonly property var place: CardLayout.export_card(column_height, text_column.implicitHeight,
                                                        use_system_frame, show_status_bar)

    x: 16
    y: place.y
    width: 300
    height: place.height

    BoxShadow {
        width: root.width
        height: root.height
        radius: PlatformState.corner_radius
        blur: 24
        offset_y: 6
    }

    Rectangle {
        objectName: "export_card"
        width: root.width
        height: root.height
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255)
        border.width: 1
        border.color: "#3a3a33"
        radius: 12
    }

    Column {
        id: text_column
        x: 12
        y: 12 + (root.row_height - height) / 2
        width: 276 - 8 - stop_button.width
        spacing: 2

        Text {
            objectName: "export_title"
            textFormat: Text.PlainText
            text: root.stopping ? "Stopping the export…" : root.paused ? "Export paused" : "Exporting photos"
            font.pixelSize: 12
            font.weight: 600
            color: "#eeece6"
        }
        Text {
            objectName: "export_detail"
            textFormat: Text.PlainText
            width: text_column.width
            text: DialogsState.export_progress_text
            font.pixelSize: 11
            color: "#b6b3a8"
            elide: Text.ElideRight
        }
    }

    Button {
        id: stop_button
        objectName: "stop_button"
        x: 12 + 276 - width
        y: 12 + (root.row_height - height) / 2
        width: implicitWidth
        text: "Stop"
        enabled: !root.paused && !root.stopping
        onClicked: DialogsState.ask_stop_export()
    }
    // A greyed button takes no press: this keeps it from the photo or tool beneath the card.
    MouseArea {
        objectName: "greyed_stop_eater"
        anchors.fill: stop_button
        acceptedButtons: Qt.AllButtons
        enabled: !stop_button.enabled
        onWheel: wheel => wheel.accepted = true
    }

    ProgressBar {
        objectName: "export_progress_bar"
        x: 12
        y: 12 + root.row_height + 8
        width: 276
        height: 4
        progress: DialogsState.export_progress
        track_color: "#2a2a25"
    }
}
