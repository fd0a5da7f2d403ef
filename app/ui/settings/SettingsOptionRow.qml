import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// One setting of a settings page: its section heading when it opens one, the sub-option marker
// when nested, the label with its description or its action line, and the one control its kind
// asks for (0 switch, 1 choice strip, 2 dropdown, 3 stepped slider, 4 read-only value, anything
// else none). Every optional piece exists only while its condition holds, so a new kind drops the
// old control and builds the new one. The row never writes its record: it reports what the user
// did and shows the new value when its list hands it a new record.
Item {
    id: root

    property var row: ({})
    property int position: 0
    signal toggled(bool on)
    signal chosen(int index)
    signal action_clicked()

    function field(name, fallback) {
        const v = root.row ? root.row[name] : undefined
        return v === undefined || v === null ? fallback : v
    }

    readonly property string key: String(field("key", ""))
    readonly property string label: String(field("label", ""))
    readonly property string description: String(field("description", ""))
    readonly property string section: String(field("section", ""))
    readonly property string action: String(field("action", ""))
    readonly property string value: String(field("value", ""))
    readonly property int kind: Number(field("kind", 0))
    readonly property var options: field("options", [])
    readonly property int option_count: options ? options.length : 0
    readonly property int current: Number(field("index", -1))
    readonly property bool checked: Boolean(field("checked", false))
    readonly property bool nested: Boolean(field("nested", false))

    readonly property real top_padding: SettingsRules.top_padding(position, nested)
    readonly property real heading_height: heading.item ? heading.item.height : -1
    readonly property real main_line_y: top_padding + (heading.item ? heading.item.height + 8 : 0)
    readonly property real content_x: nested ? 26 : 0
    readonly property real control_width: control.item ? control.item.width : 0
    readonly property real control_height: control.item ? control.item.height : 0
    readonly property real label_column_height: label_group.implicitHeight
    readonly property real main_line_height: SettingsRules.main_line_height(label_column_height, control_height, nested)
    readonly property alias control_item: control.item

    objectName: "option_row"
    implicitHeight: SettingsRules.row_height(top_padding, heading_height, label_column_height, control_height, nested)

    Loader {
        id: heading
        objectName: "heading_slot"
        active: root.section !== ""
        y: root.top_padding
        width: root.width
        sourceComponent: SectionTitle {
            objectName: "section_heading"
            width: root.width
            text: root.section
        }
    }

    Item {
        id: main_line
        objectName: "main_line"
        y: root.main_line_y
        width: root.width
        height: root.main_line_height

        Loader {
            objectName: "marker_slot"
            active: root.nested
            x: 6
            y: SettingsRules.marker_y(main_line.height)
            sourceComponent: SubOptionMarker {}
        }

        Item {
            id: label_column
            objectName: "label_column"
            x: root.content_x
            width: Math.max(main_line.width - root.content_x - 16 - root.control_width, 0)
            height: main_line.height

            Column {
                id: label_group
                width: label_column.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Text {
                    objectName: "label"
                    textFormat: Text.PlainText
                    width: label_group.width
                    text: root.label
                    font.family: "Inter"
                    font.pixelSize: 14
                    color: "#eeece6"
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.label
                }

                Loader {
                    objectName: "description_slot"
                    active: root.description !== "" && root.action === ""
                    visible: active
                    width: label_group.width
                    sourceComponent: Text {
                        objectName: "description"
                        textFormat: Text.PlainText
                        width: label_group.width
                        text: root.description
                        font.family: "Inter"
                        font.pixelSize: 12
                        color: "#858277"
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                Loader {
                    objectName: "action_slot"
                    active: root.action !== ""
                    visible: active
                    width: label_group.width
                    sourceComponent: RowActionLink {
                        width: label_group.width
                        note: root.description
                        link: root.action
                        onClicked: root.action_clicked()
                    }
                }
            }
        }

        // The control column: as wide as its one control, centred on the main line.
        Item {
            objectName: "control_cell"
            x: main_line.width - root.control_width
            y: (main_line.height - root.control_height) / 2
            width: root.control_width
            height: root.control_height

            Loader {
                id: control
                objectName: "control_slot"
                sourceComponent: root.kind === 0 ? switch_piece
                               : root.kind === 1 ? strip_piece
                               : root.kind === 2 ? dropdown_piece
                               : root.kind === 3 ? slider_piece
                               : root.kind === 4 ? value_piece
                               : null
            }
        }
    }

    Component {
        id: switch_piece
        Switch {
            objectName: "row_switch"
            width: implicitWidth
            height: 28
            Binding on checked { value: root.checked }
            onToggled: root.toggled(checked)
        }
    }

    Component {
        id: strip_piece
        SegmentedControl {
            objectName: "row_choice_strip"
            width: SettingsRules.choice_strip_width(root.option_count)
            height: 28
            labels: root.options
            Binding on current_index { value: root.current }
            onSelected: i => root.chosen(i)
        }
    }

    Component {
        id: dropdown_piece
        SettingsOptionDropdown {
            objectName: "row_dropdown"
            width: 220
            height: 30
            options: root.options
            index: root.current
            onPicked: i => root.chosen(i)
        }
    }

    Component {
        id: slider_piece
        OptionRowControl {
            objectName: "row_option_control"
            width: 260
            height: 28
            options: root.options
            value: root.current
            onValue_chosen: i => root.chosen(i)
        }
    }

    Component {
        id: value_piece
        Text {
            objectName: "row_value"
            textFormat: Text.PlainText
            text: root.value
            font.family: "Inter"
            font.pixelSize: 14
            color: "#eeece6"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
