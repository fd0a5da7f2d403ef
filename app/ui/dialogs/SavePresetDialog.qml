import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// Names a new preset of the user's own and chooses which setting groups it keeps. The editor
// judges the name and saves; the dialog shows its verdict and reports every edit and click. The
// name field takes the keyboard focus on opening, so Enter and Escape work at once, with a
// suggested name selected so that typing replaces it.
DialogFrame {
    id: dialog

    property string name
    // Rows {name, detail, holds, chosen}.
    property var groups: []
    property string error_text
    property bool replaces_existing: false
    property bool can_save: false
    property real layer_width
    property real layer_height

    signal cancel()
    signal group_toggled(int index, bool ticked)
    signal all_groups(bool ticked)
    signal name_edited(string name)
    signal save(string name)

    readonly property var look: DialogRules.save_preset_look(error_text, replaces_existing, can_save,
                                                             PlatformState.alternate_palette)
    readonly property bool save_allowed: look.save_allowed

    width: layer_width
    height: layer_height
    max_width: 500

    DialogTitle {
        objectName: "save_title"
        icon: "qrc:/vantrel/icons/star.svg"
        title: "Save preset"
    }

    Rectangle {
        id: field
        objectName: "name_field"
        implicitHeight: 34
        color: "#10100e"
        border.width: 1
        border.color: input.activeFocus ? PlatformState.accent : "#3a3a33"
        radius: 6

        TextInput {
            id: input
            objectName: "name_input"
            x: 10
            y: 0
            width: field.width - 20
            height: 34
            text: dialog.name
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 14
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            selectionColor: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.4)
            Accessible.role: Accessible.EditableText
            Accessible.name: text

            onTextEdited: {
                dialog.name = text
                dialog.name_edited(text)
            }
            onAccepted: {
                if (dialog.save_allowed) dialog.save(dialog.name)
            }
            Keys.onEscapePressed: (event) => {
                event.accepted = true
                dialog.cancel()
            }
        }

        Loader {
            objectName: "placeholder"
            active: input.text === ""
            x: 10
            y: 0
            sourceComponent: Text {
                height: 34
                text: "Preset name"
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 14
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Text {
        objectName: "message_line"
        textFormat: Text.PlainText
        text: dialog.look.message
        color: dialog.look.message_colour
        font.family: "Inter"
        font.pixelSize: 12
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    CheckListAllNone {
        objectName: "keep_list"
        title: "Keep"
        model: dialog.groups
        onToggled: (index, ticked) => dialog.group_toggled(index, ticked)
        onSet_all: (ticked) => dialog.all_groups(ticked)
    }

    DialogButtons {
        top_gap: 0
        Button {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: dialog.cancel()
        }
        PrimaryButton {
            objectName: "save_button"
            text: dialog.look.button_label
            enabled: dialog.save_allowed
            onClicked: dialog.save(dialog.name)
        }
    }

    Component.onCompleted: {
        input.forceActiveFocus()
        input.selectAll()
    }
}
