import QtQuick
import Vantrel.Export

// A label above an option's control, with an optional dimmer description under it. The
// description exists while its text is not empty; a text of spaces still counts.
Item {
    id: root

    property string label: ""
    property string description: ""
    readonly property bool has_description: description !== ""

    implicitWidth: Math.max(label_text.implicitWidth, description_loader.item ? description_loader.item.implicitWidth : 0)
    implicitHeight: ExportRules.option_label_height(label_text.implicitHeight,
                                                    description_loader.item ? description_loader.item.implicitHeight : 0,
                                                    has_description)

    Text {
        id: label_text
        objectName: "label"
        width: root.width
        text: root.label
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
        color: "#b6b3a8"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
    }

    Loader {
        id: description_loader
        objectName: "description"
        active: root.has_description
        y: label_text.implicitHeight + 3
        width: root.width
        sourceComponent: Text {
            width: root.width
            text: root.description
            font.family: "Inter"
            font.pixelSize: 11
            color: "#858277"
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: root.description
        }
    }
}
