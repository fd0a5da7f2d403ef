import QtQuick
import Vantrel.Settings

// The option rows of a settings page, stacked at the list's width with no spacing: each row
// carries its own gap above it. A new model rebuilds every row. The list adds the row's key to
// what the row reports and passes it on; it filters nothing.
Item {
    id: list

    property var rows: []
    signal toggled(string key, bool on)
    signal chosen(string key, int index)
    signal action_clicked(string key)

    readonly property alias count: repeater.count

    function row_at(position) { return repeater.itemAt(position) }

    objectName: "option_list"
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: list.width

        Repeater {
            id: repeater
            model: list.rows

            SettingsOptionRow {
                // The row model's own role, not modelData: modelData misses rows changed in
                // place (a plain list of rows has only modelData).
                required property var model
                required property int index
                width: list.width
                row: model.value !== undefined ? model.value : model.modelData
                position: index
                onToggled: on => list.toggled(key, on)
                onChosen: i => list.chosen(key, i)
                onAction_clicked: list.action_clicked(key)
            }
        }
    }
}
