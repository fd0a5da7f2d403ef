import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The UPDATES section: where the program's self-update stands (headline, and a muted detail
// while there is one) beside one button: "Check now", usable only while idle, or once an update
// waits, "Restart to update", with that release's notes below.
Item {
    id: panel

    readonly property int state_number: SettingsState.update_state
    readonly property bool ready: state_number === 3
    readonly property bool has_detail: SettingsState.update_detail !== ""
    readonly property bool has_notes: ready && SettingsState.update_notes !== ""
    readonly property var button: ready ? restart_slot.item : check_slot.item
    readonly property real button_width: button ? button.width : 0
    readonly property real text_width: Math.max(0, width - 16 - button_width)
    readonly property real text_height: headline.height + (has_detail ? 3 + detail_slot.height : 0)
    readonly property real status_height: Math.max(text_height, 32)
    readonly property real main_height: title.height + 8 + status_height

    implicitHeight: main_height + (has_notes ? 18 + notes_slot.height : 0)

    SectionTitle {
        id: title
        width: panel.width
        text: "UPDATES"
    }

    Item {
        id: status_row
        objectName: "status_row"
        y: title.height + 8
        width: panel.width
        height: panel.status_height

        Text {
            id: headline
            objectName: "headline"
            y: (status_row.height - panel.text_height) / 2
            width: panel.text_width
            text: SettingsState.update_status
            textFormat: Text.PlainText
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Loader {
            id: detail_slot
            objectName: "detail"
            active: panel.has_detail
            y: headline.y + headline.height + 3
            width: panel.text_width
            sourceComponent: Text {
                width: panel.text_width
                text: SettingsState.update_detail
                textFormat: Text.PlainText
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Loader {
            id: restart_slot
            objectName: "restart_slot"
            active: panel.ready
            x: panel.width - panel.button_width
            y: (status_row.height - 32) / 2
            sourceComponent: PrimaryButton {
                objectName: "restart_button"
                width: Math.max(implicitWidth, min_width)
                text: "Restart to update"
                icon: "qrc:/vantrel/icons/rotate-cw.svg"
                onClicked: SettingsState.restart_to_update()
            }
        }

        Loader {
            id: check_slot
            objectName: "check_slot"
            active: !panel.ready
            x: panel.width - panel.button_width
            y: (status_row.height - 32) / 2
            sourceComponent: Button {
                objectName: "check_button"
                width: Math.max(implicitWidth, min_width)
                text: "Check now"
                enabled: panel.state_number === 0
                onClicked: SettingsState.check_for_updates()
            }
        }
    }

    Loader {
        id: notes_slot
        objectName: "whats_new"
        active: panel.has_notes
        y: panel.main_height + 18
        width: panel.width
        sourceComponent: Item {
            implicitHeight: heading.height + 6 + notes.height

            Text {
                id: heading
                width: panel.width
                text: "What's new in " + SettingsState.update_version
                textFormat: Text.PlainText
                color: "#eeece6"
                font.family: "Inter"
                font.pixelSize: 12
                font.weight: 600
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                id: notes
                objectName: "notes"
                y: heading.height + 6
                width: panel.width
                text: SettingsState.update_notes
                textFormat: Text.PlainText
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
