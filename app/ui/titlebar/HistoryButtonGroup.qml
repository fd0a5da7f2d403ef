import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals

// Undo, redo and the history panel toggle.
Item {
    id: root
    property bool actions_enabled: false
    property string undo_label
    property string undo_keys
    property string redo_label
    property string redo_keys
    property string history_label
    property string history_keys

    readonly property var enabled_states: TitleBarRules.history_enabled(
        actions_enabled, HistoryState.can_undo, HistoryState.can_redo, HistoryState.available)

    height: 48

    // Presses on the buttons, enabled or not, never reach the bar's drag area.
    MouseArea { y: 9; width: 94; height: 30 }

    ToolbarIconButton {
        objectName: "undo_button"
        x: 0
        enabled: root.enabled_states.undo
        icon: "qrc:/vantrel/icons/undo-2.svg"
        tooltip: root.undo_label
        shortcut: root.undo_keys
        onClicked: HistoryState.undo()
    }
    ToolbarIconButton {
        objectName: "redo_button"
        x: 32
        enabled: root.enabled_states.redo
        icon: "qrc:/vantrel/icons/redo-2.svg"
        tooltip: root.redo_label
        shortcut: root.redo_keys
        onClicked: HistoryState.redo()
    }
    ToolbarIconButton {
        objectName: "history_button"
        x: 64
        enabled: root.enabled_states.history
        active: HistoryState.panel_open
        icon: "qrc:/vantrel/icons/history.svg"
        tooltip: root.history_label
        shortcut: root.history_keys
        onClicked: {
            const next = TitleBarRules.toggle_history(HistoryState.panel_open)
            HistoryState.panel_open = next.panel_open
            if (next.refresh)
                HistoryState.refresh()
        }
    }
}
