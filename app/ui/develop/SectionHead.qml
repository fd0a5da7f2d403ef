import QtQuick
import Vantrel.Widgets

// A develop section's head row: an optional 14 px icon, the title in capitals and a spacer that
// pushes any further head controls (the `trailing` items, laid out right to left from the end)
// to the right edge. Without an icon the title starts at the row's left edge.
Item {
    id: root

    property string title: ""
    // An icon name from the icon set, or empty for none.
    property string icon: ""
    default property alias trailing: trailing_row.data

    readonly property bool has_icon: icon !== ""
    readonly property real content_width: (has_icon ? 22 : 0) + title_text.implicitWidth
                                          + (trailing_row.implicitWidth > 0 ? 8 + trailing_row.implicitWidth : 0)

    implicitWidth: content_width
    implicitHeight: Math.max(has_icon ? 14 : 0, title_text.implicitHeight, trailing_row.implicitHeight)

    Loader {
        objectName: "head_icon"
        active: root.has_icon
        y: (root.height - 14) / 2
        width: 14
        height: 14
        sourceComponent: Icon {
            width: 14
            height: 14
            source: "qrc:/vantrel/icons/" + root.icon + ".svg"
            color: "#858277"
            Accessible.role: Accessible.Graphic
        }
    }

    Text {
        id: title_text
        objectName: "title"
        textFormat: Text.PlainText
        x: root.has_icon ? 22 : 0
        height: root.height
        text: root.title
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 1
        color: "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: root.title
    }

    Row {
        id: trailing_row
        objectName: "trailing"
        x: root.width - width
        height: root.height
        spacing: 8
        layoutDirection: Qt.LeftToRight
    }
}
