import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Import

// One on/off option of the import dialog: the icon, the title (and a description under it), the
// switch at the right. A click anywhere on the row flips `checked` once and reports it; the
// switch itself is under the row's touch area, so it only shows the value. A row that is not
// interactive takes no clicks at all.
Item {
    id: option

    property url icon
    property string title
    property string description: ""
    property bool checked: false
    property bool interactive: true
    signal toggled(bool checked)

    readonly property bool hovered: touch.containsMouse
    readonly property var row: ImportRules.option_row(width, height)
    // The title's least width: an ellipsis.
    readonly property real min_width: ImportRules.option_min_width(Math.ceil(title_metrics.advanceWidth("…")))

    implicitHeight: 36

    FontMetrics {
        id: title_metrics
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 600
    }

    Icon {
        objectName: "option_icon"
        x: option.row.icon.position
        y: option.row.icon_y
        width: 16
        height: 16
        source: option.icon
        color: option.checked ? PlatformState.accent_hover : "#858277"
    }

    Item {
        x: option.row.text.position
        width: option.row.text.size
        height: option.row.height

        Column {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "option_title"
                textFormat: Text.PlainText
                width: parent.width
                text: option.title
                font: title_metrics.font
                color: option.hovered ? "#eeece6" : "#b6b3a8"
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The description, made while there is one.
            Loader {
                objectName: "description"
                active: option.description !== ""
                width: parent.width
                visible: active
                sourceComponent: Text {
                    textFormat: Text.PlainText
                    text: option.description
                    color: "#858277"
                    font.family: "Inter"
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    Switch {
        objectName: "option_switch"
        x: option.row.toggle.position
        y: option.row.toggle_y
        width: 28
        height: 28
        enabled: option.interactive
        checked: option.checked
        onToggled: option.toggled(checked)
    }

    MouseArea {
        id: touch
        objectName: "option_touch"
        anchors.fill: parent
        enabled: option.interactive
        hoverEnabled: true
        cursorShape: option.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: option.toggled(!option.checked)
    }
}
