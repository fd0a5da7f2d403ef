import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The graphic watermark's row: a picture icon (grey until a graphic is chosen, then the accent),
// the chosen graphic's file name or "No graphic yet" above the accepted formats, and "Choose…"
// while file dialogs can be offered. It shows what the host publishes and writes nothing: the
// host takes the picked file and names it, or leaves everything as it was.
Rectangle {
    id: root

    readonly property string graphic_name: SettingsState.watermark_graphic
    readonly property bool has_graphic: graphic_name !== ""
    readonly property var row: WatermarkRules.graphic_row(width, Math.max(name_line.implicitWidth, caption_line.implicitWidth),
                                                          button_slot.active,
                                                          button_slot.item ? button_slot.item.implicitWidth : 0)
    readonly property real pair_height: name_line.implicitHeight + 2 + caption_line.implicitHeight

    implicitHeight: 52
    height: 52
    color: "#0a0a09"
    border.width: 1
    border.color: "#3a3a33"
    radius: 8

    Icon {
        objectName: "graphic_icon"
        x: root.row.icon_x
        y: 18
        width: 16
        height: 16
        source: "qrc:/vantrel/icons/image.svg"
        color: root.has_graphic ? PlatformState.accent : "#858277"
        Accessible.role: Accessible.Graphic
    }

    Item {
        objectName: "text_column"
        x: root.row.column_x
        width: root.row.column_width
        height: 52

        Text {
            id: name_line
            objectName: "name_line"
            textFormat: Text.PlainText
            y: (52 - root.pair_height) / 2
            width: parent.width
            text: root.has_graphic ? root.graphic_name : "No graphic yet"
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            color: root.has_graphic ? "#eeece6" : "#b6b3a8"
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: caption_line
            objectName: "caption_line"
            y: name_line.y + name_line.implicitHeight + 2
            width: parent.width
            text: "PNG with transparency, or SVG"
            font.family: "Inter"
            font.pixelSize: 11
            color: "#858277"
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        id: button_slot
        objectName: "choose_slot"
        active: SettingsState.can_choose_files
        x: root.row.button_x
        y: 10
        width: root.row.button_width
        height: 32
        sourceComponent: Button {
            objectName: "choose_button"
            text: "Choose…"
            onClicked: DialogsState.pick_watermark_graphic()
        }
    }
}
