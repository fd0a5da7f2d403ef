import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The slider's value at the right of its header; a click opens the value editor.
Text {
    id: root
    textFormat: Text.PlainText

    required property Item slider

    objectName: "value_text"
    text: DevelopRules.value_text(slider.value, slider.minimum, slider.decimals, slider.unit, slider.value_text)
    font.family: "Inter"
    font.pixelSize: 12
    font.weight: 600
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    color: slider.modified ? slider.accent : touch.containsMouse ? "#b6b3a8" : "#858277"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.slider.enabled
        hoverEnabled: true
        cursorShape: Qt.IBeamCursor
        onClicked: root.slider.editing = true
    }
}
