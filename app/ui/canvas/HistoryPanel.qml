import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Canvas

// The floating edit-history panel: the header with undo, redo, clear and close, the question
// before a clear, and the steps, newest first. It holds no history of its own: everything it
// shows comes from HistoryState.
Item {
    id: history
    objectName: "history_panel"

    // What the editor view hands in.
    property real view_height: 0
    property real bottom_inset: 0
    property bool tall_rows: false

    property bool confirming_clear: false
    readonly property bool undo_enabled: HistoryState.can_undo && HistoryState.available
    readonly property bool redo_enabled: HistoryState.can_redo && HistoryState.available
    readonly property bool clear_enabled: HistoryState.steps.count > 1 && HistoryState.available

    readonly property var place: HistoryPanelRules.layout({
        navigator_shown: EditorState.navigator_visible,
        navigator_height: EditorState.navigator_height,
        view_height: view_height,
        bottom_inset: bottom_inset,
        question_height: question.item ? question.item.implicitHeight : -1,
        list_content_height: list.content_height
    })
    readonly property real panel_top: place.y
    readonly property real max_panel_height: place.max_height
    readonly property real panel_height: place.height

    function undo_clicked() { HistoryState.undo() }
    function redo_clicked() { HistoryState.redo() }
    function clear_clicked() { confirming_clear = true }
    function close_clicked() { HistoryState.panel_open = false }
    function clear_history() { HistoryState.clear() }

    // Escape closes the panel, as its close button's tooltip says; every other key goes on to
    // the shortcuts.
    KeyScope {
        objectName: "history_keys"
        keys: KeyScope.Escape
        onEscape_pressed: history.close_clicked()
    }

    x: 14
    y: panel_top
    width: 260
    height: panel_height

    BoxShadow {
        width: history.width
        height: history.height
        colour: "#60000000"
        radius: PlatformState.corner_radius
        blur: 24
        offset_y: 6
    }

    Rectangle {
        id: frame
        objectName: "history_frame"
        width: history.width
        height: history.height
        radius: PlatformState.corner_radius
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0.82)
        border.width: 1
        border.color: Qt.rgba(0x3a / 255, 0x3a / 255, 0x33 / 255, 0.7)

        // Behind everything: wheel turns and clicks on the panel never reach the photo.
        MouseArea {
            objectName: "event_catcher"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: header
            objectName: "history_header"
            x: 6
            y: history.place.header_y
            width: 248
            height: 30

            readonly property var cells: WidgetRules.solve_box(
                [{ min: 0, preferred: title.implicitWidth, stretch: 1 },
                 { min: 30, preferred: 30, max: 30 }, { min: 30, preferred: 30, max: 30 },
                 { min: 30, preferred: 30, max: 30 }, { min: 30, preferred: 30, max: 30 }],
                { padding_start: 8, padding_end: 0, spacing: 2 }, width)

            Text {
                id: title
                objectName: "history_title"
                x: header.cells[0].position
                width: header.cells[0].size
                height: 30
                text: "HISTORY"
                font.family: "Inter"
                font.pixelSize: 11
                font.weight: 600
                color: "#b6b3a8"
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: "HISTORY"
            }

            HistoryHeaderButton {
                objectName: "undo_button"
                x: header.cells[1].position
                enabled: history.undo_enabled
                icon: "qrc:/vantrel/icons/undo-2.svg"
                tooltip: WindowState.undo_shortcut.label
                shortcut: WindowState.undo_shortcut.keys
                onClicked: history.undo_clicked()
            }
            HistoryHeaderButton {
                objectName: "redo_button"
                x: header.cells[2].position
                enabled: history.redo_enabled
                icon: "qrc:/vantrel/icons/redo-2.svg"
                tooltip: WindowState.redo_shortcut.label
                shortcut: WindowState.redo_shortcut.keys
                onClicked: history.redo_clicked()
            }
            HistoryHeaderButton {
                objectName: "clear_history_button"
                x: header.cells[3].position
                enabled: history.clear_enabled
                icon: "qrc:/vantrel/icons/trash-2.svg"
                tooltip: "Clear the history"
                onClicked: history.clear_clicked()
            }
            HistoryHeaderButton {
                objectName: "close_button"
                x: header.cells[4].position
                icon: "qrc:/vantrel/icons/x.svg"
                tooltip: WindowState.close_dialog_shortcut.label
                shortcut: WindowState.close_dialog_shortcut.keys
                onClicked: history.close_clicked()
            }
        }

        Loader {
            id: question
            objectName: "clear_question"
            active: history.confirming_clear
            x: 6
            y: history.place.question_y
            width: 248
            height: item ? item.implicitHeight : 0
            sourceComponent: HistoryClearConfirm {
                panel: history
                width: 248
            }
        }

        HistoryListArea {
            id: list
            objectName: "history_list"
            x: 6
            y: history.place.list_y
            width: 248
            height: history.place.list_height
            tall_rows: history.tall_rows
        }
    }
}
