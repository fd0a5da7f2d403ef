import QtQuick
import Vantrel.Globals
import Vantrel.Canvas

// The straighten angle beside the rotate knob while it is held: "-2.5°" in a dark pill.
Rectangle {
    id: label
    readonly property string text: CropRules.angle_text(CropState.straighten, Qt.locale().decimalPoint)
    width: reading.implicitWidth + 14
    height: 22
    radius: 11
    color: PlatformState.panel_background

    Text {
        id: reading
        objectName: "angle_text"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: label.text
        font.pixelSize: 11
        font.weight: 600
        color: "#eeece6"
    }
}
