import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Masks

// Move up, move down and delete for a hovered or selected mask row; a move that cannot happen
// (up on the first mask, down on the last) shows disabled.
Item {
    id: group
    objectName: "row_buttons"

    property int mask_index: -1
    property bool is_last: false

    readonly property var cells: WidgetRules.solve_box(
        [{ min: 30, preferred: 30, stretch: 1 }, { min: 30, preferred: 30, stretch: 1 }, { min: 30, preferred: 30, stretch: 1 }],
        { padding_start: 0, padding_end: 0, spacing: 0 }, width)
    readonly property real button_y: Math.round((height - 30) / 2)

    function move_up() { MasksState.move_layer(mask_index, -1) }
    function move_down() { MasksState.move_layer(mask_index, 1) }
    function delete_mask() { MasksState.delete_layer(mask_index) }

    implicitWidth: 90
    implicitHeight: 30

    // Under the buttons: a click or right press on a disabled one stops here instead of
    // selecting the row or opening its menu.
    MouseArea {
        objectName: "click_stop"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    MaskIconButton {
        objectName: "move_up_button"
        x: group.cells[0].position
        y: group.button_y
        width: group.cells[0].size
        enabled: group.mask_index !== 0
        icon: "qrc:/vantrel/icons/chevron-up.svg"
        tooltip: "Move up"
        onClicked: group.move_up()
    }
    MaskIconButton {
        objectName: "move_down_button"
        x: group.cells[1].position
        y: group.button_y
        width: group.cells[1].size
        enabled: !group.is_last
        icon: "qrc:/vantrel/icons/chevron-down.svg"
        tooltip: "Move down"
        onClicked: group.move_down()
    }
    MaskIconButton {
        objectName: "delete_button"
        x: group.cells[2].position
        y: group.button_y
        width: group.cells[2].size
        icon: "qrc:/vantrel/icons/trash-2.svg"
        tooltip: "Delete the mask"
        onClicked: group.delete_mask()
    }
}
