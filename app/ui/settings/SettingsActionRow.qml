import QtQuick
import Vantrel.Settings

// An action row of a settings page: a title with an optional note under it on the left, taking
// every width the buttons leave, and the buttons on the right, 16 px away and 6 px apart. The
// page column's rule places both, so the row is drawn as tall as the page measured it: never
// lower than its 32 px buttons, taller when the texts wrap, texts and buttons centred.
Item {
    id: row

    property string title
    // The line under the title; empty: no line and no gap for it.
    property string note
    // The buttons, left to right; a button that is not visible takes no room.
    default property alias buttons: group.data

    readonly property var texts: note !== "" ? [{ text: title, size: 14 }, { text: note, size: 12 }]
                                             : [{ text: title, size: 14 }]
    readonly property var button_widths: group.implicitWidth > 0 ? [group.implicitWidth] : []
    // Height needs at the row's width, for the page's measure.
    readonly property var layout_info: PageColumnRules.action_row(texts, button_widths, width, -1).layout_info
    readonly property var placed: PageColumnRules.action_row(texts, button_widths, width, height)

    implicitHeight: layout_info.preferred

    Text {
        objectName: "title"
        textFormat: Text.PlainText
        y: row.placed.texts[0].y
        width: row.placed.text_width
        height: row.placed.texts[0].height
        text: row.title
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 14
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "note_slot"
        active: row.note !== ""
        // The note's place comes with the next solve of the texts.
        readonly property var place: active && row.placed.texts.length > 1 ? row.placed.texts[1] : null
        y: place ? place.y : 0
        width: row.placed.text_width
        height: place ? place.height : 0
        sourceComponent: Text {
            objectName: "note"
            textFormat: Text.PlainText
            text: row.note
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Row {
        id: group
        objectName: "buttons"
        x: row.placed.buttons_x
        y: row.placed.buttons_y
        height: 32
        spacing: 6
    }
}
