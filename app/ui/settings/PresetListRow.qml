import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One of the user's presets: its name and a trash button. The trash button asks inside the row
// ("Delete for good?", Cancel, Delete); which row asks is the one global name, so starting in one
// row ends the question in any other. "Delete" clears that name before asking for the deletion.
Item {
    id: row

    property string name
    property int index
    property bool show_divider

    // Exact comparison: case and every character count.
    readonly property bool confirming: SettingsState.pending_delete_preset === row.name
    readonly property alias hovered: hover.containsMouse
    readonly property color tint: Qt.rgba(PlatformState.red.r, PlatformState.red.g, PlatformState.red.b, 20 / 255)

    height: 40

    Rectangle {
        objectName: "row_background"
        anchors.fill: parent
        color: row.confirming ? row.tint : row.hovered ? "#22221e" : "transparent"
    }

    // Reports hovering only; the buttons inside it take the clicks.
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

        Text {
            objectName: "name"
            x: 12
            width: Math.max(0, actions.x - 8 - 12)
            height: 40
            text: row.name
            textFormat: Text.PlainText
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 14
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Right-aligned, 6 px from the edge: the trash button, or the question and its answers.
        Item {
            id: actions
            x: row.width - 6 - width
            width: row.confirming ? confirm.item ? confirm.item.width : 0 : trash.item ? trash.item.width : 0
            height: 40

            Loader {
                id: trash
                objectName: "trash_slot"
                active: !row.confirming
                y: 5
                sourceComponent: QuietButton {
                    objectName: "trash_button"
                    icon: "qrc:/vantrel/icons/trash-2.svg"
                    tooltip: "Delete the preset"
                    width: implicitWidth
                    onClicked: SettingsState.pending_delete_preset = row.name
                }
            }

            Loader {
                id: confirm
                objectName: "confirm_slot"
                active: row.confirming
                sourceComponent: Item {
                    width: question.implicitWidth + 8 + cancel.width + 8 + delete_button.width
                    height: 40

                    Text {
                        id: question
                        objectName: "question"
                        height: 40
                        text: "Delete for good?"
                        color: PlatformState.red_light
                        font.family: "Inter"
                        font.pixelSize: 12
                        verticalAlignment: Text.AlignVCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    QuietButton {
                        id: cancel
                        objectName: "cancel_button"
                        x: question.implicitWidth + 8
                        y: 5
                        width: implicitWidth
                        text: "Cancel"
                        onClicked: SettingsState.pending_delete_preset = ""
                    }

                    DangerButton {
                        id: delete_button
                        objectName: "delete_button"
                        x: cancel.x + cancel.width + 8
                        y: 4
                        text: "Delete"
                        onClicked: {
                            const name = row.name
                            SettingsState.pending_delete_preset = ""
                            SettingsState.delete_preset(name)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "divider"
        visible: row.show_divider
        y: 39
        width: row.width
        height: 1
        color: "#292924"
    }
}
