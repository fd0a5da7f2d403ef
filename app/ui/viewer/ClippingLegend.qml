import QtQuick
import Vantrel.Viewer
import Vantrel.Widgets

// The key to the clipping warnings drawn over the photo.
OverlayPill {
    id: legend
    property real free_width: 0
    readonly property var entries: [
        { colour: "#ff2929", text: "Clipped highlights" },
        { colour: "#296bff", text: "Clipped shadows" }
    ]
    TextMetrics { id: highlights; font.pixelSize: 12; text: legend.entries[0].text }
    TextMetrics { id: shadows; font.pixelSize: 12; text: legend.entries[1].text }
    // Each entry: square, gap, text, gap, trailing spacer.
    readonly property var cells: [highlights.advanceWidth, shadows.advanceWidth].map(
        w => ({ min: 0, preferred: 10 + 6 + w + 6 + 6, max: 10 + 6 + w + 6 + 6, visible: true }))
    readonly property var box: ({ spacing: 8, alignment: "stretch" })
    readonly property real row_width: WidgetRules.box_hints(cells, box).preferred
    readonly property var row: WidgetRules.solve_box(cells, box, width - 32)
    width: ViewerOverlayRules.capped_width(row_width + 32, free_width)
    x: ViewerOverlayRules.centred_x(free_width, width)

    Item {
        x: 16
        width: legend.width - 32
        height: 34
        clip: true
        Repeater {
            model: legend.entries
            Item {
                id: entry
                objectName: "legend_entry"
                required property int index
                required property var modelData
                x: legend.row[index] ? legend.row[index].position : 0
                width: legend.row[index] ? legend.row[index].size : 0
                height: 34
                Rectangle {
                    objectName: "legend_square"
                    y: 12
                    width: 10
                    height: 10
                    radius: 2
                    color: entry.modelData.colour
                }
                Text {
                    objectName: "legend_text"
                    textFormat: Text.PlainText
                    x: 16
                    height: 34
                    verticalAlignment: Text.AlignVCenter
                    text: entry.modelData.text
                    font.pixelSize: 12
                    color: "#eeece6"
                }
            }
        }
    }

}
