import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// The open photo's description: title over its tag chips, the file-info button and the rating
// strip, packed from the left 8 apart.
Item {
    id: root
    property string title
    property var tags: []
    property string warning
    property bool hide_tags: false
    property bool show_photo_controls: false
    property bool marks_enabled: false
    property string file_info_label
    property string file_info_keys
    property alias pick_label: stars.pick_label
    property alias pick_keys: stars.pick_keys
    property alias reject_label: stars.reject_label
    property alias reject_keys: stars.reject_keys

    readonly property bool has_tags: !hide_tags && (tags || []).length > 0
    readonly property real title_column_width: Math.max(title_text.implicitWidth, has_tags ? chips.implicitWidth : 0)
    readonly property var hints: TitleBarRules.photo_bar_hints(title_column_width, show_photo_controls)
    readonly property var row: WidgetRules.solve_box(
        [{min: Math.min(title_column_width, 40), preferred: title_column_width},
         // The file-info button: its icon and 7 px either side, never below 24.
         {min: 24, preferred: 30, max: 30, visible: show_photo_controls},
         {min: 132, preferred: 132, max: 132, visible: show_photo_controls}],
        {spacing: 8, alignment: "start"}, width)

    height: 48

    // Presses here never reach the bar's drag area, enabled or not.
    MouseArea { anchors.fill: parent }

    Column {
        visible: width > 0
        x: root.row[0].position
        width: root.row[0].size
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            id: title_text
            objectName: "photo_title"
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            // The photo's file name as it is: the typeface's contextual forms would draw the x of
            // 1200x800 as ×.
            font.preferShaping: false
            elide: Text.ElideRight
        }
        Row {
            id: chips
            visible: root.has_tags
            spacing: 4
            Repeater {
                model: root.has_tags ? root.tags : []
                Rectangle {
                    id: chip
                    objectName: "tag_chip_" + index
                    required property int index
                    required property string modelData
                    readonly property bool warned: index === 0 && root.warning !== ""
                    width: (warned ? 10 + 3 : 0) + chip_text.implicitWidth + 10
                    height: 14
                    radius: 3
                    color: "#3a3a33"
                    Icon {
                        visible: chip.warned
                        x: 5
                        y: 2
                        width: 10
                        height: 10
                        source: "qrc:/vantrel/icons/triangle-alert.svg"
                        color: PlatformState.orange
                    }
                    Text {
                        id: chip_text
                        textFormat: Text.PlainText
                        x: chip.warned ? 18 : 5
                        height: 14
                        verticalAlignment: Text.AlignVCenter
                        text: chip.modelData
                        color: "#b6b3a8"
                        font.family: "Inter"
                        font.pixelSize: 10
                    }
                    Loader {
                        anchors.fill: parent
                        active: chip.warned
                        sourceComponent: Item {
                            MouseArea { id: chip_touch; anchors.fill: parent; hoverEnabled: true }
                            TooltipArea {
                                objectName: "warning_tooltip"
                                anchors.fill: parent
                                tooltip: root.warning
                                has_hover: chip_touch.containsMouse
                                pressed: chip_touch.pressed
                                anchor_width: chip.width
                                anchor_height: 14
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "file_info_button"
        visible: root.show_photo_controls
        readonly property bool highlighted: DialogsState.file_info_open
        x: root.row[1].position
        y: (root.height - 24) / 2
        width: root.row[1].size
        height: 24
        radius: 6
        color: info_touch.pressed ? "#2a2a25" : (info_touch.containsMouse || highlighted) ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Icon {
            objectName: "file_info_icon"
            // Centred between the 7 px paddings.
            x: (parent.width - 16) / 2
            y: 4
            width: 16
            height: 16
            source: "qrc:/vantrel/icons/info.svg"
            color: info_touch.containsMouse || parent.highlighted ? "#eeece6" : "#b6b3a8"
        }
        MouseArea {
            id: info_touch
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: DialogsState.show_file_info()
        }
        TooltipArea {
            anchors.fill: parent
            tooltip: root.file_info_label
            shortcut: root.file_info_keys
            has_hover: info_touch.containsMouse
            pressed: info_touch.pressed
            anchor_width: parent.width
            anchor_height: 24
        }
    }

    RatingStars {
        id: stars
        objectName: "rating_stars"
        visible: root.show_photo_controls
        enabled: root.marks_enabled
        x: root.row[2].position
        y: 13
    }
}
