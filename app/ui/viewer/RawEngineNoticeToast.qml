import QtQuick
import Vantrel.Viewer
import Vantrel.Globals
import Vantrel.Widgets

// The photo is shown with another RAW engine than the one its edit was made with.
OverlayPill {
    id: toast
    property real free_width: 0
    readonly property var cells: [
        { min: 16, preferred: 16, max: 16, visible: true },
        { min: 0, preferred: message.implicitWidth, max: message.implicitWidth, stretch: 0, visible: true }
    ]
    readonly property var box: ({ spacing: 8, alignment: "stretch" })
    readonly property real row_width: WidgetRules.box_hints(cells, box).preferred
    readonly property var row: WidgetRules.solve_box(cells, box, width - 26)
    width: ViewerOverlayRules.capped_width(row_width + 28, free_width)
    x: ViewerOverlayRules.centred_x(free_width, width)

    Item {
        x: 12
        width: toast.width - 26
        height: 34
        Icon {
            objectName: "notice_icon"
            x: toast.row[0].position
            y: 9
            width: 16
            height: 16
            source: "qrc:/vantrel/icons/triangle-alert.svg"
            color: PlatformState.alternate_palette ? "#ecb75c" : "#ffb84d"
        }
        Text {
            id: message
            objectName: "notice_text"
            textFormat: Text.PlainText
            x: toast.row[1].position
            // The 2 px the pill adds beyond the row go to the message.
            width: toast.width - 26 - x
            height: 34
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: EditorState.raw_engine_notice
            font.pixelSize: 12
            color: "#eeece6"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
