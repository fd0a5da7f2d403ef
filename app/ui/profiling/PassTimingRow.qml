import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One pass of the list: its group's heading when it opens one, name, last and average, and a
// bar of its share of the frame.
Item {
    id: root
    property int row_index: 0
    property var pass: ({})
    property real list_width: 270
    readonly property string heading: pass && pass.group_heading !== undefined ? pass.group_heading : ""
    readonly property bool active: !!(pass && pass.is_active)
    readonly property real fraction: pass && pass.bar_fraction !== undefined ? Number(pass.bar_fraction) : 0

    width: list_width
    height: ProfilingRules.pass_row_height(name.implicitHeight, heading !== "")

    Loader {
        objectName: "group_heading"
        active: root.heading !== ""
        width: root.list_width
        height: 16
        sourceComponent: Text {
            textFormat: Text.PlainText
            text: root.heading
            verticalAlignment: Text.AlignBottom
            font.pixelSize: 9
            font.weight: 600
            font.letterSpacing: 0.6
            color: PlatformState.blue
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Item {
        id: line
        y: root.heading !== "" ? 17 : 0
        width: root.list_width
        height: name.implicitHeight
        Text {
            id: name
            objectName: "name"
            textFormat: Text.PlainText
            width: root.list_width - 100
            text: root.pass && root.pass.name !== undefined ? root.pass.name : ""
            font.pixelSize: 10
            elide: Text.ElideRight
            color: root.active ? "#b6b3a8" : "#858277"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        OverlayValueText {
            objectName: "last"
            x: root.list_width - 94
            text: root.pass && root.pass.last_ms !== undefined ? root.pass.last_ms : ""
            color: root.active ? "#eeece6" : "#858277"
        }
        OverlayValueText {
            objectName: "average"
            x: root.list_width - 44
            text: root.pass && root.pass.avg_ms !== undefined ? root.pass.avg_ms : ""
            color: "#858277"
        }
    }
    Rectangle {
        objectName: "bar_track"
        y: line.y + line.height + 1
        width: root.list_width
        height: 2
        color: "#22221e"
        Rectangle {
            objectName: "bar_fill"
            width: ProfilingRules.bar_fill(root.list_width, root.fraction)
            height: 2
            color: root.active ? PlatformState.accent : "#3a3a33"
        }
    }
}
