import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The accent push button of a screen's main action. `busy` swaps the icon for a spinner, keeps
// the pressed fill and ignores clicks; `large` and `compact` are its size variants.
Item {
    id: root

    property string text
    property url icon
    property bool busy: false
    property bool large: false
    property bool compact: false
    property string tooltip
    property string shortcut
    // How much of the spare width the parent's layout gives the button.
    property real horizontal_stretch: 0
    signal clicked()

    readonly property bool has_icon: root.icon.toString() !== ""
    readonly property bool interactive: root.enabled && !root.busy
    readonly property var hints: WidgetRules.primary_button_row(has_icon, busy, large, compact, label.implicitWidth, 0)
    readonly property real min_width: hints.min_width
    readonly property var row: WidgetRules.primary_button_row(has_icon, busy, large, compact, label.implicitWidth, width)

    implicitWidth: hints.preferred_width
    implicitHeight: hints.height

    ButtonBase {
        y: 3
        width: root.width
        height: root.height
        radius: root.row.radius
        // The pressed fill darkened by 0.4 (HSV value divided by 1.4).
        color: !root.enabled && !root.busy ? "#3a3a33" : Qt.darker(PlatformState.accent_pressed, 1.4)
    }

    Rectangle {
        id: face
        objectName: "face"
        y: touch.pressed ? 3 : 0
        width: root.width
        height: root.height
        radius: root.row.radius
        color: root.busy ? PlatformState.accent_pressed
             : !root.enabled ? "#1a1a17"
             : touch.pressed ? PlatformState.accent_pressed
             : touch.containsMouse ? PlatformState.accent_hover
             : PlatformState.accent

        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Behavior on y {
            NumberAnimation {
                duration: PlatformState.duration_short
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }

        Loader {
            objectName: "busy_spinner"
            active: root.busy
            x: root.row.spinner_x
            y: root.row.indicator_y
            sourceComponent: Spinner {
                width: root.row.indicator
                height: root.row.indicator
                color: "#0a0a09"
            }
        }

        Loader {
            objectName: "button_icon"
            active: root.has_icon && !root.busy
            x: root.row.icon_x
            y: root.row.indicator_y
            sourceComponent: Icon {
                width: root.row.indicator
                height: root.row.indicator
                source: root.icon
                color: root.enabled ? "#0a0a09" : "#858277"
            }
        }

        Text {
            id: label
            textFormat: Text.PlainText
            x: root.row.label_x
            width: root.row.label_width
            height: root.height
            text: root.text
            color: root.enabled || root.busy ? "#0a0a09" : "#858277"
            font.family: "Inter"
            font.pixelSize: root.large ? 14 : 12
            font.weight: 600
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: root.tooltip
        shortcut: root.shortcut
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: root.height
    }
}
