import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Import

// One row of the import dialog's block: a tinted 38 px tile with its icon, the title over the
// subtitle, and optionally the change link. Only an interactive row reacts to the pointer; a row
// that does not is drawn at rest whatever the pointer does.
Item {
    id: row

    property color tile_colour
    property url icon
    property string title
    property string subtitle
    property bool interactive: false
    // The change link's text; empty: no link.
    property string change_label: ""
    signal clicked()

    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed
    readonly property real change_width: change_label === "" ? 0
                                         : ImportRules.change_piece_width(Math.ceil(change_metrics.advanceWidth(change_label)))
    readonly property var cells: ImportRules.row_cells(width, change_width)

    implicitHeight: 64

    FontMetrics {
        id: change_metrics
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
    }

    Rectangle {
        objectName: "row_box"
        anchors.fill: parent
        radius: 8
        border.width: 1
        color: row.pressed ? "#2a2a25" : row.hovered ? "#22221e" : "#0a0a09"
        border.color: row.hovered ? Qt.rgba(PlatformState.accent.r, PlatformState.accent.g, PlatformState.accent.b, 0.5)
                                  : "#3a3a33"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }
    }

    Rectangle {
        objectName: "tile"
        x: row.cells.tile.position
        y: 13
        width: 38
        height: 38
        radius: 8
        color: Qt.rgba(row.tile_colour.r, row.tile_colour.g, row.tile_colour.b, 0.14)

        Icon {
            objectName: "tile_icon"
            x: 10
            y: 10
            width: 18
            height: 18
            source: row.icon
            color: row.tile_colour
        }
    }

    Item {
        objectName: "texts"
        x: row.cells.text.position
        width: row.cells.text.size
        height: 64

        Column {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "title"
                textFormat: Text.PlainText
                width: parent.width
                text: row.title
                color: "#eeece6"
                font.family: "Inter"
                font.pixelSize: 14
                font.weight: 600
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "subtitle"
                textFormat: Text.PlainText
                width: parent.width
                text: row.subtitle
                color: "#858277"
                font.family: "Inter"
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The change link, made while there is a label.
    Loader {
        objectName: "change_link"
        active: row.change_label !== ""
        x: row.cells.change.position
        width: row.cells.change.size
        height: 64
        sourceComponent: Item {
            readonly property color tint: row.hovered ? PlatformState.accent_hover : "#858277"

            Icon {
                objectName: "change_icon"
                x: 0
                y: 25.5
                width: 13
                height: 13
                source: "qrc:/vantrel/icons/folder-open.svg"
                color: parent.tint
            }
            Text {
                objectName: "change_text"
                textFormat: Text.PlainText
                x: 18
                y: 0
                width: parent.width - 18
                height: 64
                text: row.change_label
                color: parent.tint
                font: change_metrics.font
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    MouseArea {
        id: touch
        objectName: "row_touch"
        anchors.fill: parent
        enabled: row.interactive
        hoverEnabled: true
        cursorShape: row.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.clicked()
    }
}
