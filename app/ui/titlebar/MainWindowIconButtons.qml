import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// Minimise, maximise or restore, close: three 46 px cells at the bar's right end.
Row {
    id: root
    property bool maximized: false
    signal minimize_clicked()
    signal maximize_clicked()
    signal close_clicked()

    width: 138
    height: 48

    Repeater {
        model: 3
        Item {
            id: cell
            required property int index
            objectName: ["minimize_button", "maximize_button", "close_button"][index]
            readonly property bool is_close: index === 2
            readonly property bool hovered: touch.containsMouse
            readonly property color fill: !hovered ? "transparent" : is_close ? PlatformState.close_red : "#22221e"
            readonly property real top_right: is_close ? KeymapState.window_radius : 0
            width: 46
            height: root.height

            // Only the close cell's top-right corner follows the window's radius.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: cell.top_right
                color: cell.fill
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
            }
            Rectangle {
                width: parent.width - cell.top_right
                height: cell.top_right
                color: cell.fill
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
            }
            Rectangle {
                visible: cell.top_right > 0
                x: parent.width - 2 * cell.top_right
                width: 2 * cell.top_right
                height: 2 * cell.top_right
                radius: cell.top_right
                color: cell.fill
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
            }
            Icon {
                x: 16
                y: (cell.height - 14) / 2
                width: 14
                height: 14
                source: ["qrc:/vantrel/icons/caption-minimize.svg",
                         root.maximized ? "qrc:/vantrel/icons/caption-restore.svg" : "qrc:/vantrel/icons/caption-maximize.svg",
                         "qrc:/vantrel/icons/caption-close.svg"][cell.index]
                color: !cell.hovered ? "#b6b3a8" : cell.is_close ? "#ffffff" : "#eeece6"
            }
            MouseArea {
                id: touch
                anchors.fill: parent
                hoverEnabled: true
                onClicked: [root.minimize_clicked, root.maximize_clicked, root.close_clicked][cell.index]()
            }
        }
    }
}
