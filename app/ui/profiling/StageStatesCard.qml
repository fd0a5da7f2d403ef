import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// A stage's states: its title with one badge per state word, label/value rows and a "← " note.
// Its column gives it 196 × 120; content taller than that runs past the bottom, unclipped.
Rectangle {
    id: states_card
    property var row: ({})

    readonly property var record: row ? row : ({})
    readonly property bool highlighted: !!record.highlighted
    readonly property var badges: record.state_badges || []
    readonly property var state_rows: record.state_rows || []
    readonly property string note: record.states_note || ""

    width: 196
    height: 120
    radius: 6
    color: highlighted ? PlatformState.accent_soft : "transparent"

    Column {
        x: 4
        y: 4
        width: states_card.width - 8
        spacing: 0

        Item {
            objectName: "states_header"
            width: parent.width
            height: Math.max(title.implicitHeight, states_card.badges.length > 0 ? 15 : 0)
            Text {
                id: title
                objectName: "states_title"
                textFormat: Text.PlainText
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: states_card.record.states_title || ""
                font.pixelSize: 12
                font.weight: 600
                color: states_card.highlighted ? PlatformState.accent : "#eeece6"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Row {
                id: badge_row
                x: title.implicitWidth + (title.implicitWidth > 0 ? 4 : 0)
                y: (parent.height - 15) / 2
                spacing: 4
                Repeater {
                    objectName: "states_badge_list"
                    model: states_card.badges.length
                    StageStateBadge {
                        required property int index
                        state_index: index
                        state_word: states_card.badges[index] || ""
                    }
                }
            }
        }
        Repeater {
            objectName: "states_row_list"
            model: states_card.state_rows.length
            Item {
                id: state_row
                required property int index
                readonly property var entry: states_card.state_rows[index] || ({})
                width: parent.width
                height: Math.max(label.implicitHeight, value.implicitHeight)
                Text {
                    id: label
                    objectName: "state_label"
                    textFormat: Text.PlainText
                    width: 58
                    text: state_row.entry.label || ""
                    font.pixelSize: 10
                    color: "#858277"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    id: value
                    objectName: "state_value"
                    textFormat: Text.PlainText
                    x: 62
                    width: state_row.width - 62
                    text: state_row.entry.value || ""
                    font.pixelSize: 10
                    color: "#b6b3a8"
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Loader {
            objectName: "states_note_label"
            active: states_card.note !== ""
            width: parent.width
            sourceComponent: Text {
                objectName: "states_note_text"
                textFormat: Text.PlainText
                width: parent ? parent.width : 188
                text: "← " + states_card.note
                font.pixelSize: 10
                color: PlatformState.blue
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
