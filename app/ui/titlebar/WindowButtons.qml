import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// Three round window lights at the bar's left end; grey in an inactive window until hovered,
// their glyphs fading in together while the pointer is over the group.
Item {
    id: root
    property bool active: true
    signal close_clicked()
    signal minimize_clicked()
    signal zoom_clicked()

    readonly property bool group_hovered: hover.containsMouse || lights.some_hovered

    width: 68
    height: 48

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    Item {
        id: lights
        readonly property bool some_hovered: repeater.count === 3
            && (repeater.itemAt(0).hovered || repeater.itemAt(1).hovered || repeater.itemAt(2).hovered)
        anchors.fill: parent
        Repeater {
            id: repeater
            model: 3
            Rectangle {
                id: light
                required property int index
                objectName: ["close_light", "minimize_light", "zoom_light"][index]
                readonly property bool hovered: touch.containsMouse
                x: index * 20
                y: (root.height - 12) / 2
                width: 12
                height: 12
                radius: 6
                readonly property color base: ChromeRules.window_button_colour(
                    index, root.active || root.group_hovered, PlatformState.alternate_palette)
                // Only the pressed light darkens; the border stays on the undarkened fill.
                color: touch.pressed ? Qt.darker(base, 1.2) : base
                border.width: 0.5
                border.color: Qt.darker(base, 1.25)
                Item {
                    x: 2
                    y: 2
                    width: 8
                    height: 8
                    opacity: root.group_hovered ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: PlatformState.duration_short } }
                    Icon {
                        anchors.fill: parent
                        source: ["qrc:/vantrel/icons/x.svg", "qrc:/vantrel/icons/minus.svg",
                                 "qrc:/vantrel/icons/maximize-2.svg"][light.index]
                        color: "#99000000"
                    }
                }
                MouseArea {
                    id: touch
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: [root.close_clicked, root.minimize_clicked, root.zoom_clicked][light.index]()
                }
            }
        }
    }
}
