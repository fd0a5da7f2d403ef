import QtQuick
import Vantrel.Export

// An option's caption: a one-line title and, under it, a dimmer hint wrapped to the width. The
// hint exists while its text is not empty; a text of spaces still counts.
Item {
    id: root

    property string title: ""
    property string hint: ""
    readonly property bool has_hint: hint !== ""

    implicitWidth: Math.max(title_text.implicitWidth, hint_loader.item ? hint_loader.item.implicitWidth : 0)
    implicitHeight: ExportRules.option_label_height(title_text.implicitHeight,
                                                    hint_loader.item ? hint_loader.item.implicitHeight : 0,
                                                    has_hint)

    // Extra height is shared above and below the texts.
    readonly property real text_top: Math.max(0, (height - implicitHeight) / 2)

    Text {
        id: title_text
        objectName: "title"
        textFormat: Text.PlainText
        y: root.text_top
        width: root.width
        text: root.title
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
        color: "#b6b3a8"
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: hint_loader
        objectName: "hint"
        active: root.has_hint
        y: root.text_top + title_text.implicitHeight + 3
        width: root.width
        sourceComponent: Text {
            textFormat: Text.PlainText
            width: root.width
            text: root.hint
            font.family: "Inter"
            font.pixelSize: 11
            color: "#858277"
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
