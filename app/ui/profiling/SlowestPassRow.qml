import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One line of the SLOWEST list: place, name and average.
Item {
    id: root
    property int row_index: 0
    property var pass: ({})
    width: 270
    height: 15

    Text {
        objectName: "name"
        textFormat: Text.PlainText
        width: root.width - 50
        height: 15
        verticalAlignment: Text.AlignVCenter
        text: (root.row_index + 1) + ". " + (root.pass && root.pass.name !== undefined ? root.pass.name : "")
        font.pixelSize: 10
        elide: Text.ElideRight
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OverlayValueText {
        objectName: "average"
        x: root.width - 44
        height: 15
        verticalAlignment: Text.AlignVCenter
        text: root.pass && root.pass.avg_ms !== undefined ? root.pass.avg_ms : ""
        color: PlatformState.accent
    }
}
