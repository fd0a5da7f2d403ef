import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// The head of a dialog: an optional 40 x 40 badge with the icon in the dialog's tone, 14 px,
// then the title, which wraps and takes the rest of the row. Without an icon the title starts
// at the row's left edge.
Item {
    id: head

    property string title
    property url icon
    // 0 accent, 1 warning, 2 danger.
    property int tone: 0
    readonly property color tone_colour: DialogRules.tone_colour(tone, PlatformState.alternate_palette)

    readonly property bool has_badge: icon.toString() !== ""
    // Where the title goes does not hang on its height; the row's height does.
    readonly property var cells: DialogRules.title_row(has_badge, width, 0)
    readonly property var row: DialogRules.title_row(has_badge, width, title_text.implicitHeight)

    implicitHeight: row.height
    Accessible.ignored: true

    Loader {
        objectName: "badge"
        active: head.has_badge
        x: 0
        y: head.row.badge_y
        sourceComponent: Rectangle {
            width: 40
            height: 40
            radius: 8
            color: Qt.rgba(head.tone_colour.r, head.tone_colour.g, head.tone_colour.b, 0.14)

            Icon {
                objectName: "badge_icon"
                x: 9
                y: 9
                width: 22
                height: 22
                source: head.icon
                color: head.tone_colour
            }
        }
    }

    Text {
        id: title_text
        objectName: "title_text"
        textFormat: Text.PlainText
        x: head.cells.title_x
        y: 0
        width: head.cells.title_width
        height: head.row.height
        text: head.title
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 18
        font.weight: 600
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
