import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// A pixel count: an icon, the number and the unit "px" in a frame whose border lights while it
// has the keyboard. Every edit that reads as a number of at least 1 is reported at once, rounded;
// a new value replaces the text unless the text already reads as it (the echo of what was just
// typed), and leaving the field shows the value again.
Rectangle {
    id: root

    property url icon
    property int value: 0
    signal edited(int n)

    // Padding 9 left and 8 right, 6 between icon, number and unit.
    implicitWidth: 14 + input.implicitWidth + unit.implicitWidth + 29
    implicitHeight: 32
    height: 32
    color: "#10100e"
    radius: 6
    border.width: 1
    border.color: input.activeFocus ? PlatformState.accent : "#3a3a33"

    onValueChanged: if (!ExportRules.text_shows(input.text, value)) input.text = String(value)

    Icon {
        objectName: "icon"
        x: 9
        y: 9
        width: 14
        height: 14
        source: root.icon
        color: "#858277"
    }

    TextInput {
        id: input
        objectName: "input"
        x: 29
        width: Math.max(0, unit.x - 6 - x)
        height: 32
        clip: true
        font.family: "Inter"
        font.pixelSize: 14
        color: "#eeece6"
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        selectByMouse: true
        selectionColor: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.4)
        selectedTextColor: "#000000"
        Accessible.role: Accessible.EditableText
        Component.onCompleted: text = String(root.value)
        onTextEdited: {
            const n = ExportRules.typed_size(text)
            if (n > 0) root.edited(n)
        }
        onActiveFocusChanged: if (!activeFocus) text = String(root.value)
    }

    Text {
        id: unit
        objectName: "unit"
        x: root.width - 8 - width
        height: 32
        text: "px"
        font.family: "Inter"
        font.pixelSize: 12
        color: "#858277"
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
