import QtQuick
import Vantrel.Widgets

// One line of text that keeps the size of its weight-600 rendering whatever weight it draws, so
// a segment turning bold never moves its neighbours. Used for segment labels and every label of
// that kind.
Item {
    id: root

    property string text
    property real font_size: 12
    property int font_weight: 400
    property bool strong: false
    property color color: "#eeece6"

    readonly property var size: WidgetRules.stable_label_size(shown.implicitWidth, shown.implicitHeight,
                                                              sizer.implicitWidth, sizer.implicitHeight)

    implicitWidth: size.width
    implicitHeight: size.height

    // The sizing copy: inside a clip of no area, so it is never drawn.
    Item {
        width: 0
        height: 0
        clip: true
        Text {
            id: sizer
            textFormat: Text.PlainText
            x: (root.width - implicitWidth) / 2
            y: (root.height - implicitHeight) / 2
            text: root.text
            font.family: "Inter"
            font.pixelSize: root.font_size
            font.weight: 600
        }
    }

    Text {
        id: shown
        textFormat: Text.PlainText
        anchors.fill: parent
        text: root.text
        font.family: "Inter"
        font.pixelSize: root.font_size
        font.weight: root.strong ? 600 : root.font_weight
        color: root.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
