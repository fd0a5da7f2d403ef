import QtQuick
import Vantrel.Widgets

// One licence of the licences window: chevron, title and what uses it; a click on that row opens
// the entry and shows the licence's text below it. The open state is the entry's own, so a new
// entry starts closed.
Item {
    id: entry

    // {title, used_by, text}
    property var license: ({ title: "", used_by: "", text: "" })
    property bool expanded: false

    readonly property real row_height: Math.max(12, title_text.implicitHeight + 2 + used_by_text.implicitHeight)
    implicitHeight: 6 + row_height + (panel_loader.item ? 6 + panel_loader.item.height : 0) + 6
    height: implicitHeight

    Item {
        id: title_row
        objectName: "title_row"
        y: 6
        width: entry.width
        height: entry.row_height

        Icon {
            objectName: "chevron"
            x: 0
            y: 2
            width: 12
            height: 12
            source: entry.expanded ? "qrc:/vantrel/icons/chevron-down.svg" : "qrc:/vantrel/icons/chevron-right.svg"
            color: "#858277"
        }
        Text {
            id: title_text
            objectName: "title"
            textFormat: Text.PlainText
            x: 20
            width: Math.max(0, entry.width - 20)
            text: entry.license.title || ""
            wrapMode: Text.Wrap
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            color: "#eeece6"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: used_by_text
            objectName: "used_by"
            textFormat: Text.PlainText
            x: 20
            y: title_text.implicitHeight + 2
            width: Math.max(0, entry.width - 20)
            text: entry.license.used_by || ""
            wrapMode: Text.Wrap
            font.family: "Inter"
            font.pixelSize: 11
            color: "#858277"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MouseArea {
            objectName: "title_touch"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: entry.expanded = !entry.expanded
        }
    }

    Loader {
        id: panel_loader
        objectName: "panel"
        active: entry.expanded
        y: 6 + entry.row_height + 6
        width: entry.width
        sourceComponent: LicenseText {
            width: entry.width
            text: entry.license.text || ""
        }
    }
}
