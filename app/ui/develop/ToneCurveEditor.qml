import QtQuick
import QtQuick.Shapes
import Vantrel.Globals
import Vantrel.Develop

// The tone-curve plot: a 4 × 4 grid, the identity diagonal, the other edited channels faintly,
// the shown channel and its points. Every pointer action goes to CurveState, whose handlers
// republish the curve; the editor keeps no curve of its own. Paths arrive in a 1000 × 1000 box.
Rectangle {
    id: root

    readonly property var channel_colors: ["#eeece6", "#f06a6a", "#6cc77c", "#6aa6f5"]
    // The same colours at alpha 0.35, for the channels not shown.
    readonly property var faint_colors: ["#59eeece6", "#59f06a6a", "#596cc77c", "#596aa6f5"]
    readonly property real plot_width: width - 12
    readonly property real plot_height: height - 12
    readonly property color shown_color: channel_colors[Math.max(0, Math.min(3, CurveState.channel))]

    objectName: "tone_curve_editor"
    color: "#10100e"
    border.width: 1
    border.color: "#292924"
    radius: 6

    // Pointer phases the curve handler understands.
    readonly property int phase_press: 0
    readonly property int phase_move: 1
    readonly property int phase_release: 2

    function point_of(row) {
        if (row === undefined || row === null) return { x: 0, y: 0 }
        if (row.x !== undefined) return { x: Number(row.x), y: Number(row.y) }
        return { x: Number(row[0]), y: Number(row[1]) }
    }

    // Sends (x, phase, y) or a removal for a pointer at (mx, my); an editor too small for a plot
    // sends nothing.
    function send(kind, mx, my) {
        const at = SectionRules.curve_of_pointer(mx, my, width, height)
        if (at === undefined) return
        if (kind === "remove") CurveState.remove_point(at.x, at.y)
        else CurveState.drag_point(at.x, kind, at.y)
    }

    function end_pointer(mx, my) {
        ViewportState.interacting = false
        ViewportState.interaction_ended()
        send(phase_release, mx, my)
    }

    Item {
        id: plot
        objectName: "plot"
        x: 6
        y: 6
        width: root.plot_width
        height: root.plot_height

        Text {
            x: 5
            y: 3
            text: "↑ Output"
            font.family: "Inter"
            font.pixelSize: 10
            color: "#858277"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Repeater {
            model: 5
            Rectangle {
                required property int index
                x: index * plot.width / 4
                width: 1
                height: plot.height
                color: "#292924"
            }
        }
        Repeater {
            model: 5
            Rectangle {
                required property int index
                y: index * plot.height / 4
                width: plot.width
                height: 1
                color: "#292924"
            }
        }

        // The paths are drawn in the 1000 × 1000 box scaled onto the plot.
        Item {
            id: box
            width: 1000
            height: 1000
            transform: Scale { xScale: plot.width / 1000; yScale: plot.height / 1000 }

            Shape {
                objectName: "identity"
                anchors.fill: parent
                ShapePath {
                    fillColor: "transparent"
                    strokeColor: "#3a3a33"
                    strokeWidth: 1000 / Math.max(plot.width, 1)
                    PathSvg { path: "M 0 1000 L 1000 0" }
                }
            }

            Repeater {
                objectName: "faint_curves"
                model: CurveState.paths
                Shape {
                    required property int index
                    required property var value
                    anchors.fill: parent
                    visible: index !== CurveState.channel && String(value) !== ""
                    ShapePath {
                        fillColor: "transparent"
                        strokeColor: root.faint_colors[index] ?? "transparent"
                        strokeWidth: 1000 / Math.max(plot.width, 1)
                        PathSvg { path: String(value) !== "" ? String(value) : "M 0 1000 L 1000 0" }
                    }
                }
            }

            Shape {
                objectName: "shown_curve"
                anchors.fill: parent
                ShapePath {
                    fillColor: "transparent"
                    strokeColor: root.shown_color
                    strokeWidth: 1.5 * 1000 / Math.max(plot.width, 1)
                    PathSvg {
                        path: SectionRules.shown_curve_path(CurveState.paths.values, CurveState.channel)
                    }
                }
            }
        }

        Repeater {
            objectName: "points"
            model: CurveState.points
            Rectangle {
                required property int index
                required property var value
                readonly property bool active: index === CurveState.dragged_point
                readonly property var place: {
                    const p = root.point_of(value)
                    return SectionRules.plot_of_curve(p.x, p.y, plot.width, plot.height)
                }
                readonly property real size: active ? 11 : 9
                x: place.x - size / 2
                y: place.y - size / 2
                width: size
                height: size
                radius: size / 2
                border.width: 1.5
                border.color: root.shown_color
                color: active ? root.shown_color : "#10100e"
            }
        }
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.CrossCursor

        onPressed: mouse => {
            if (mouse.button !== Qt.LeftButton) return
            ViewportState.interacting = true
            const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
            const at = touch.mapToItem(null, mouse.x, mouse.y)
            if (DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y))
                root.send("remove", mouse.x, mouse.y)
            else
                root.send(root.phase_press, mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (touch.pressedButtons & Qt.LeftButton) root.send(root.phase_move, mouse.x, mouse.y)
        }
        onReleased: mouse => root.end_pointer(mouse.x, mouse.y)
        onCanceled: root.end_pointer(touch.mouseX, touch.mouseY)
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton) root.send("remove", mouse.x, mouse.y)
        }
    }
}
