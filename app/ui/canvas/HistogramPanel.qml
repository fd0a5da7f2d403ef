import QtQuick
import Vantrel.Globals
import Vantrel.Common

// The histogram box with its three hair lines, and the shooting row under it.
Item {
    id: panel
    // The box the histogram is drawn into; the renderer draws it at this size.
    property real box_width: 240
    property real box_height: 84
    // The box is left out on a narrow canvas; the shooting row stays.
    property bool box_shown: true
    readonly property bool has_info: EditorState.shooting_info.count > 0
    // Something to show: the box, or the shooting row alone.
    readonly property bool has_content: box_shown || has_info
    readonly property real box_cell: box_shown ? box_height : 0
    implicitWidth: box_width + 16
    // 8 above, the box, then 6 and the shooting row with 7 below; else 8 below. Without the box
    // the shooting row alone between 8 and 7.
    implicitHeight: 8 + box_cell + (has_info ? (box_shown ? 6 : 0) + info_place.height + 7 : 8)
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        objectName: "histogram_frame"
        anchors.fill: parent
        radius: PlatformState.corner_radius
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0.6)
        border.width: 1
        border.color: Qt.rgba(0x3a / 255, 0x3a / 255, 0x33 / 255, 0.7)
    }

    Item {
        objectName: "histogram_box"
        visible: panel.box_shown
        x: 8
        y: 8
        width: panel.box_width
        height: panel.box_height

        Repeater {
            model: [1, 2, 3]
            Rectangle {
                required property int modelData
                x: modelData * panel.box_width * 0.25
                width: 1
                height: panel.box_height
                color: "#10ffffff"
            }
        }

        EngineImage {
            objectName: "histogram_image"
            anchors.fill: parent
            opacity: 0.9
        }
    }

    Loader {
        id: info_place
        objectName: "shooting_info_place"
        x: 8
        y: panel.box_shown ? 8 + panel.box_height + 6 : 8
        active: panel.has_info
        height: item ? item.implicitHeight : 0
        sourceComponent: ShootingInfoBar { width: panel.box_width }
    }
}
