import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// Library / Develop: a track with a sliding indicator behind the current segment. The switch
// never changes its own state; which segment is current comes back through library_active.
Rectangle {
    id: root

    property bool compact: false
    property bool develop_enabled: true
    property bool library_active: false
    signal develop_chosen()
    signal library_chosen()

    readonly property real segment_width: compact ? 44 : 100

    width: compact ? 94 : 206
    height: 34
    radius: 8
    color: "#10100e"
    border.width: 1
    border.color: "#3a3a33"

    // Presses here never reach the bar's drag area, enabled or not.
    MouseArea { anchors.fill: parent }

    Rectangle {
        objectName: "indicator"
        x: root.library_active ? 3 : (root.compact ? 47 : 103)
        y: 3
        width: root.segment_width
        height: 28
        radius: 5
        color: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.22)
        border.width: 1
        border.color: Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.45)
        Behavior on x {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
    }

    Repeater {
        model: 2
        Rectangle {
            id: segment
            objectName: index === 0 ? "library_segment" : "develop_segment"
            readonly property bool segment_enabled: index === 0 || root.develop_enabled
            readonly property bool selected: index === 0 ? root.library_active : !root.library_active
            readonly property bool hovered: touch.containsMouse
            readonly property color tint: selected ? PlatformState.accent_hover
                                        : !segment_enabled ? "#858277"
                                        : hovered ? "#eeece6" : "#b6b3a8"
            readonly property var row: WidgetRules.solve_box(
                [{min: 16, preferred: 16, max: 16},
                 {min: label.implicitWidth, preferred: label.implicitWidth, visible: !root.compact}],
                {spacing: 7, alignment: "center"}, width)
            x: index * root.segment_width + 3
            y: 3
            width: root.segment_width
            height: 28
            radius: 5
            color: segment_enabled && !selected && hovered ? "#22221e" : "transparent"
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

            Icon {
                x: segment.row[0].position
                y: 6
                width: 16
                height: 16
                source: index === 0 ? "qrc:/vantrel/icons/layout-dashboard.svg" : "qrc:/vantrel/icons/sun.svg"
                color: segment.tint
            }
            StableLabel {
                id: label
                visible: !root.compact
                x: segment.row[1].position
                width: segment.row[1].size
                height: 28
                text: index === 0 ? "Library" : "Develop"
                font_size: 14
                font_weight: segment.selected ? 600 : 500
                color: segment.selected ? "#eeece6" : segment.tint
            }
            MouseArea {
                id: touch
                anchors.fill: parent
                enabled: segment.segment_enabled && !segment.selected
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: index === 0 ? root.library_chosen() : root.develop_chosen()
            }
        }
    }
}
