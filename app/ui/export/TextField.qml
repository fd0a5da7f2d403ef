import QtQuick
import Vantrel.Globals

// The options' one-line text field: a dark frame whose border lights in the accent while it has
// the keyboard, the text, and a grey placeholder while the text is empty. Every change the user
// makes (a keystroke, or a value set through assistive technology) writes `text` and then
// reports `edited`; a host that follows a global feeds `text` through a Binding element (which
// survives the field's own writes) and writes the global when `text` changes.
Rectangle {
    id: root

    property string text: ""
    property string placeholder: ""
    signal edited(string text)

    readonly property bool has_focus: input.activeFocus

    implicitWidth: 160
    implicitHeight: 34
    height: 34
    color: "#10100e"
    radius: 6
    border.width: 1
    border.color: input.activeFocus ? PlatformState.accent : "#3a3a33"

    TextInput {
        id: input
        objectName: "input"
        x: 10
        width: Math.max(0, root.width - 20)
        height: 34
        clip: true
        text: root.text
        font.family: "Inter"
        font.pixelSize: 14
        color: "#eeece6"
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        selectByMouse: true
        selectionColor: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.4)
        selectedTextColor: "#000000"
        Accessible.role: Accessible.EditableText
        // Whatever changed the input's text other than `text` itself is the user's edit: typing,
        // or assistive technology setting the value (which writes the text directly).
        onTextChanged: {
            if (text === root.text) return
            root.text = text
            root.edited(text)
        }
    }

    Loader {
        objectName: "placeholder"
        active: input.text === ""
        x: 10
        height: 34
        sourceComponent: Text {
            textFormat: Text.PlainText
            height: 34
            text: root.placeholder
            font.family: "Inter"
            font.pixelSize: 14
            color: "#858277"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
