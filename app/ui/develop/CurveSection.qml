import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The CURVE section: the channel selector with a reset button, the square curve editor with its
// axis labels, and a usage hint. It keeps no curve: everything comes from CurveState.
DevelopSection {
    id: root

    readonly property bool reset_enabled: SectionRules.curve_reset_enabled(CurveState.paths.values, CurveState.channel)

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "CURVE"
        icon: "spline"
    }

    Item {
        objectName: "channel_row"
        width: root.inner_width
        height: 28
        implicitWidth: channels.implicitWidth + 6 + 30

        SegmentedControl {
            id: channels
            objectName: "channels"
            width: parent.width - 6 - 30
            height: 28
            labels: ["RGB", "Red", "Green", "Blue"]
            swatches: ["#eeece6", "#f06a6a", "#6cc77c", "#6aa6f5"]
            Binding on current_index { value: CurveState.channel }
            // The highlight moves only when the editor publishes the new channel.
            onSelected: index => {
                CurveState.select_channel(index)
                current_index = CurveState.channel
            }
        }

        Rectangle {
            id: reset
            objectName: "reset_button"
            x: parent.width - 30
            width: 30
            height: 28
            radius: 6
            color: !root.reset_enabled ? "transparent"
                 : reset_touch.pressed ? "#2a2a25" : reset_touch.containsMouse ? "#22221e" : "transparent"
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

            Icon {
                objectName: "reset_icon"
                x: 7
                y: 6
                width: 16
                height: 16
                source: "qrc:/vantrel/icons/rotate-ccw.svg"
                color: !root.reset_enabled ? "#858277" : reset_touch.containsMouse ? "#eeece6" : "#b6b3a8"
            }

            MouseArea {
                id: reset_touch
                objectName: "reset_touch"
                anchors.fill: parent
                enabled: root.reset_enabled
                hoverEnabled: true
                cursorShape: root.reset_enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: CurveState.reset_curve()
            }

            TooltipArea {
                anchors.fill: parent
                tooltip: "Reset the curve"
                has_hover: reset_touch.containsMouse
                pressed: reset_touch.pressed
                anchor_width: reset.width
                anchor_height: 28
            }
        }
    }

    Column {
        objectName: "editor_block"
        width: root.inner_width
        spacing: 3

        ToneCurveEditor {
            id: editor
            width: root.inner_width
            height: root.inner_width
        }

        Item {
            objectName: "axis_labels"
            width: root.inner_width
            height: input_label.implicitHeight

            Text {
                text: "Shadows"
                font.family: "Inter"
                font.pixelSize: 10
                color: "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: input_label
                x: (parent.width - width) / 2
                text: "Input →"
                font.family: "Inter"
                font.pixelSize: 10
                color: "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                x: parent.width - width
                text: "Highlights"
                font.family: "Inter"
                font.pixelSize: 10
                color: "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Text {
        objectName: "hint"
        width: root.inner_width
        text: "Click to add a point, drag to move it, double-click to remove it"
        font.family: "Inter"
        font.pixelSize: 11
        color: "#858277"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
