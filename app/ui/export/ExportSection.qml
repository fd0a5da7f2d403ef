import QtQuick
import Vantrel.Widgets
import Vantrel.Export

// One section of the export options: a 1 px rule across the top, a head row (icon, title in
// capitals) and the rows the host places with row_y(i), 4 px in from either side. `heights` are
// the rows' heights after the head, -1 for a row that does not exist.
Item {
    id: root

    property string title: ""
    property string icon: ""
    property var heights: []
    default property alias content: body.data

    readonly property real inner_width: width - 8
    readonly property var layout: ExportRules.section_stack([head.implicitHeight].concat(heights))

    function row_y(i) { return layout.ys[i + 1] ?? 0 }

    implicitHeight: layout.height

    Rectangle {
        objectName: "rule"
        width: root.width
        height: 1
        color: "#292924"
    }

    Item {
        id: head
        objectName: "head"
        x: 4
        y: root.layout.ys[0]
        width: root.inner_width
        implicitHeight: Math.max(root.icon !== "" ? 14 : 0, title_text.implicitHeight)
        height: implicitHeight

        Loader {
            objectName: "head_icon"
            active: root.icon !== ""
            y: (head.height - 14) / 2
            width: 14
            height: 14
            sourceComponent: Icon {
                width: 14
                height: 14
                source: "qrc:/vantrel/icons/" + root.icon + ".svg"
                color: "#858277"
            }
        }

        Text {
            id: title_text
            objectName: "title"
            textFormat: Text.PlainText
            x: root.icon !== "" ? 22 : 0
            height: head.height
            text: root.title
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: 700
            font.letterSpacing: 1
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: root.title
        }
    }

    Item {
        id: body
        objectName: "rows"
        x: 4
        width: root.inner_width
        height: root.height
    }
}
