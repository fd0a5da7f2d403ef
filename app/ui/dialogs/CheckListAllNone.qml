import QtQuick
import Vantrel.Widgets
import Vantrel.Dialogs

// A titled tick list in two columns with "All" and "None" at the right of its header. It keeps
// no state: clicks are reported and the ticks change when the owner writes a new model. The
// first column takes ceil(n / 2) rows.
Item {
    id: list

    property string title
    // Rows {name, detail, holds, chosen}: a row list of a global or an array.
    property var model: []
    signal toggled(int index, bool ticked)
    signal set_all(bool ticked)

    readonly property int count: !model ? 0 : model.count !== undefined ? model.count : model.length
    readonly property real header_height: Math.max(title_text.implicitHeight, all_link.implicitHeight,
                                                   none_link.implicitHeight)
    readonly property var header: WidgetRules.solve_box([
        { min: 0, preferred: title_text.implicitWidth, stretch: 1 },
        { min: all_link.implicitWidth, preferred: all_link.implicitWidth, max: all_link.implicitWidth },
        { min: none_link.implicitWidth, preferred: none_link.implicitWidth, max: none_link.implicitWidth }
    ], { spacing: 12 }, width)
    readonly property var columns: DialogRules.check_columns(width)

    implicitWidth: title_text.implicitWidth + all_link.implicitWidth + none_link.implicitWidth + 24
    implicitHeight: DialogRules.check_list_height(header_height, count)

    Text {
        id: title_text
        objectName: "list_title"
        textFormat: Text.PlainText
        x: list.header[0].position
        width: list.header[0].size
        height: list.header_height
        text: list.title
        color: "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    TextLink {
        id: all_link
        objectName: "all_link"
        x: list.header[1].position
        width: list.header[1].size
        height: list.header_height
        verticalAlignment: Text.AlignVCenter
        text: "All"
        onClicked: list.set_all(true)
    }

    TextLink {
        id: none_link
        objectName: "none_link"
        x: list.header[2].position
        width: list.header[2].size
        height: list.header_height
        verticalAlignment: Text.AlignVCenter
        text: "None"
        onClicked: list.set_all(false)
    }

    Rectangle {
        id: rows_box
        objectName: "rows_box"
        y: list.header_height + 6
        width: list.width
        height: DialogRules.rows_box_height(list.count)
        color: "transparent"
        border.width: 1
        border.color: "#292924"
        radius: 8

        Repeater {
            model: 2

            Item {
                id: column
                required property int index
                objectName: "column_" + index
                x: list.columns[index].position
                y: 4
                width: list.columns[index].size
                height: rows_box.height - 8
                clip: true

                Repeater {
                    model: list.model

                    CheckListItem {
                        // A global's row list gives its rows as the role `value`, an array as
                        // modelData; both update in place.
                        required property var model
                        required property int index
                        readonly property var row_entry: model.value !== undefined ? model.value : model.modelData
                        readonly property bool in_column: DialogRules.in_column(column.index, index, list.count)
                        objectName: in_column ? "check_row_" + index : ""
                        entry: row_entry
                        width: column.width
                        height: in_column ? 30 : 0
                        y: in_column ? (index - column.index * DialogRules.rows_per_column(list.count)) * 30 : 0
                        visible: in_column
                        onToggled: list.toggled(index, !(row_entry.chosen === true))
                    }
                }
            }
        }
    }
}
