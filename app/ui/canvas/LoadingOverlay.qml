import QtQuick
import Vantrel.Globals
import Vantrel.Canvas
import Vantrel.Widgets

// A turning spinner over "Loading <name>", centred while a photo opens with nothing to show,
// and under it why the opening waits, when there is a reason to say.
Item {
    id: overlay
    property string photo_name: ""
    property string reason: ""
    readonly property var column: CanvasGeometry.loading_column(width, height, label.implicitHeight)

    Spinner {
        objectName: "loading_spinner"
        x: overlay.column.spinner_x
        y: overlay.column.spinner_y
        width: 36
        height: 36
        stroke_width: 3
    }

    Text {
        id: label
        objectName: "loading_text"
        textFormat: Text.PlainText
        x: 0
        y: overlay.column.text_y
        width: overlay.width
        text: "Loading " + overlay.photo_name
        font.pixelSize: 14
        font.weight: 600
        color: "#eeece6"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        objectName: "loading_reason"
        visible: overlay.reason !== ""
        textFormat: Text.PlainText
        x: 24
        y: label.y + label.implicitHeight + 8
        width: Math.max(0, overlay.width - 48)
        text: overlay.reason
        font.pixelSize: 13
        color: "#b9b6ad"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
