import QtQuick
import Vantrel.Globals

// One numbered row of a stage card: "n  name" and its value, with a small detail line below.
Item {
    id: card_row
    property var row: ({})
    property int row_index: 0
    property real row_width: 184
    readonly property bool active: !!(row && row.active)

    width: row_width
    implicitHeight: row_name.implicitHeight + row_detail.implicitHeight

    Text {
        id: row_name
        objectName: "row_name"
        textFormat: Text.PlainText
        width: Math.max(0, card_row.row_width - row_value.implicitWidth - 4)
        text: (card_row.row_index + 1) + "  " + ((card_row.row && card_row.row.name) || "")
        font.pixelSize: 10
        elide: Text.ElideRight
        color: card_row.active ? "#b6b3a8" : "#858277"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: row_value
        objectName: "row_value"
        textFormat: Text.PlainText
        x: card_row.row_width - implicitWidth
        height: row_name.implicitHeight
        text: (card_row.row && card_row.row.value) || ""
        font.family: "DejaVu Sans Mono"
        font.pixelSize: 10
        color: card_row.active ? "#eeece6" : "#858277"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: row_detail
        objectName: "row_detail"
        textFormat: Text.PlainText
        x: 12
        y: row_name.implicitHeight
        width: card_row.row_width
        text: (card_row.row && card_row.row.detail) || ""
        font.pixelSize: 8
        font.letterSpacing: 0.4
        color: PlatformState.blue
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
