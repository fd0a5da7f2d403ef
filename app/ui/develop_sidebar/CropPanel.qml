import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.DevelopSidebar

// The crop tool's panel: the CROP header with the crop's size, the aspect row (lock, the aspect
// box that opens the aspect list, orientation), the straighten slider, the quarter turns with
// Reset, and Cancel / Done. Everything shown follows CropState; the rows are placed by
// ToolPanelRules from the texts' and buttons' own sizes.
Item {
    id: panel
    objectName: "crop_panel"

    readonly property url lock_icon: CropState.aspect_locked ? "qrc:/vantrel/icons/lock.svg"
                                                             : "qrc:/vantrel/icons/lock-open.svg"
    readonly property url orientation_icon: CropState.portrait ? "qrc:/vantrel/icons/orientation-portrait.svg"
                                                               : "qrc:/vantrel/icons/orientation-landscape.svg"
    readonly property string aspect_text: ToolPanelRules.aspect_text(CropState.aspect_choices.values,
                                                                     CropState.aspect_choice)
    // The aspect list this panel opened last, while it is open.
    property QtObject open_popup: null

    readonly property var measures: ({
        title_width: title.implicitWidth,
        size_label_width: size_label.implicitWidth,
        header_text_height: Math.max(title.implicitHeight, size_label.implicitHeight),
        aspect_label_width: aspect_label.implicitWidth,
        aspect_label_height: aspect_label.implicitHeight,
        aspect_text_width: aspect_text_item.implicitWidth,
        slider_width: { min: 0, preferred: straighten.implicitWidth, max: Infinity, stretch: 0 },
        slider_height: straighten.implicitHeight,
        reset_label_width: reset_button.label_implicit_width,
        cancel_width: { min: cancel.min_width, preferred: cancel.implicitWidth, max: Infinity, stretch: 1 },
        done_width: { min: done.min_width, preferred: done.implicitWidth, max: Infinity, stretch: 1 },
        cancel_height: 32,
        done_height: done.implicitHeight,
        lock_icon: lock_icon.toString() !== "",
        orientation_icon: orientation_icon.toString() !== ""
    })
    readonly property var layout: ToolPanelRules.crop_panel(measures, width, height)
    // What the panel asks of the column depends on neither its width nor its height.
    readonly property var report: ToolPanelRules.crop_panel(measures, 0, 0)
    readonly property var width_hints: report.reported_width
    function height_hints(at_width) { return report.reported_height }

    readonly property real content_width: layout.content_width
    readonly property real lock_button_width: layout.group[0].size
    readonly property real aspect_box_width: layout.group[1].size
    readonly property real orientation_button_width: layout.group[2].size
    readonly property real rotate_left_button_width: layout.rotation[0].size
    readonly property real rotate_right_button_width: layout.rotation[1].size
    readonly property real reset_button_width: layout.rotation[3].size

    implicitWidth: report.reported_width.preferred
    implicitHeight: report.reported_height.preferred

    function lock_clicked() {
        CropState.aspect_locked = !CropState.aspect_locked
        CropState.set_aspect_locked(CropState.aspect_locked)
    }
    function aspect_chosen(index) { CropState.choose_aspect(CropState.aspect_choice) }
    function orientation_clicked() { CropState.toggle_portrait() }
    function rotate_left_clicked() { CropState.rotate_quarter(-1) }
    function rotate_right_clicked() { CropState.rotate_quarter(1) }
    function reset_clicked() { CropState.reset() }

    // Closes the list opened before, then opens a new one under the aspect box.
    function open_aspect_popup() {
        if (open_popup) open_popup.close()
        open_popup = null
        const popup = aspect_popup.createObject(aspect_box)
        open_popup = popup
        popup.open()
        return popup
    }
    // Reads, clears and closes the kept list.
    function close_aspect_popup() {
        const popup = open_popup
        open_popup = null
        if (popup) popup.close()
    }

    Component {
        id: aspect_popup
        DropdownPopup {
            objectName: "aspect_popup"
            width: panel.aspect_box_width
            options: CropState.aspect_choices.values
            current_index: CropState.aspect_choice
            onPicked: index => {
                CropState.aspect_choice = index
                panel.aspect_chosen(index)
            }
            onPick_finished: panel.close_aspect_popup()
        }
    }

    Item {
        id: header_row
        objectName: "header_row"
        x: 4
        y: panel.layout.rows[0].position
        width: panel.content_width
        height: panel.layout.rows[0].size

        Icon {
            objectName: "header_icon"
            x: panel.layout.header[0].position
            y: (header_row.height - 14) / 2
            width: 14
            height: 14
            source: "qrc:/vantrel/icons/crop.svg"
            color: "#858277"
            Accessible.role: Accessible.Graphic
        }
        Text {
            id: title
            objectName: "title"
            x: panel.layout.header[1].position
            width: panel.layout.header[1].size
            height: header_row.height
            text: "CROP"
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: 700
            font.letterSpacing: 1
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: size_label
            objectName: "size_label"
            textFormat: Text.PlainText
            x: panel.layout.header[3].position
            width: panel.layout.header[3].size
            height: header_row.height
            text: CropState.size_label
            font.family: "Inter"
            font.pixelSize: 11
            color: "#858277"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: aspect_row
        objectName: "aspect_row"
        x: 4
        y: panel.layout.rows[1].position
        width: panel.content_width
        height: panel.layout.rows[1].size

        Text {
            id: aspect_label
            objectName: "aspect_label"
            y: panel.layout.aspect[0].position
            width: panel.content_width
            height: panel.layout.aspect[0].size
            text: "Aspect"
            font.family: "Inter"
            font.pixelSize: 12
            color: "#b6b3a8"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: button_group
            objectName: "button_group"
            y: panel.layout.aspect[1].position
            width: panel.content_width
            height: panel.layout.aspect[1].size

            CropToolButton {
                id: lock_button
                objectName: "lock_button"
                x: panel.layout.group[0].position
                y: (button_group.height - 30) / 2
                width: panel.lock_button_width
                lit: CropState.aspect_locked
                tooltip: WindowState.lock_aspect_shortcut.label
                shortcut: WindowState.lock_aspect_shortcut.keys
                onClicked: panel.lock_clicked()

                CropLockIcon {
                    objectName: "crop_lock"
                    x: panel.layout.icons[0].position
                    y: 7
                    panel: panel
                    hovered: lock_button.hovered
                }
            }

            Rectangle {
                id: aspect_box
                objectName: "aspect_box"
                x: panel.layout.group[1].position
                width: panel.aspect_box_width
                height: 30
                radius: 6
                border.width: 1
                border.color: box_touch.containsMouse && CropState.aspect_locked ? "#3a3a33" : "#292924"
                color: !CropState.aspect_locked ? "transparent"
                     : box_touch.pressed ? "#2a2a25"
                     : box_touch.containsMouse ? "#22221e" : "#10100e"
                Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
                Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

                Text {
                    id: aspect_text_item
                    objectName: "aspect_text"
                    textFormat: Text.PlainText
                    x: panel.layout.box[0].position
                    width: panel.layout.box[0].size
                    height: 30
                    text: panel.aspect_text
                    font.family: "Inter"
                    font.pixelSize: 12
                    color: CropState.aspect_locked ? "#eeece6" : "#858277"
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Icon {
                    objectName: "chevron"
                    x: panel.layout.box[1].position
                    y: 8
                    width: 14
                    height: 14
                    source: "qrc:/vantrel/icons/chevron-down.svg"
                    color: CropState.aspect_locked ? "#b6b3a8" : "#858277"
                    Accessible.role: Accessible.Graphic
                }
                MouseArea {
                    id: box_touch
                    objectName: "touch"
                    anchors.fill: parent
                    enabled: CropState.aspect_locked
                    hoverEnabled: true
                    cursorShape: CropState.aspect_locked ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: panel.open_aspect_popup()
                }
            }

            CropToolButton {
                objectName: "orientation_button"
                x: panel.layout.group[2].position
                y: (button_group.height - 30) / 2
                width: panel.orientation_button_width
                icon: panel.orientation_icon
                icon_x: panel.layout.icons[1].position
                tooltip: WindowState.orientation_shortcut.label
                shortcut: WindowState.orientation_shortcut.keys
                onClicked: panel.orientation_clicked()
            }
        }
    }

    AdjustmentSlider {
        id: straighten
        objectName: "straighten_slider"
        x: 4
        y: panel.layout.rows[2].position
        width: panel.content_width
        height: panel.layout.rows[2].size
        label: "Straighten"
        minimum: -45
        maximum: 45
        step: 0.1
        decimals: 1
        unit: "°"
        default_value: 0
        tick_step: 15
        Binding on value { value: CropState.straighten }
        onValueChanged: if (CropState.straighten !== value) CropState.straighten = value
    }

    Item {
        id: rotation_row
        objectName: "rotation_row"
        x: 4
        y: panel.layout.rows[3].position
        width: panel.content_width
        height: panel.layout.rows[3].size

        CropToolButton {
            objectName: "rotate_left_button"
            x: panel.layout.rotation[0].position
            width: panel.rotate_left_button_width
            icon: "qrc:/vantrel/icons/rotate-ccw.svg"
            icon_x: panel.layout.icons[2].position
            tooltip: WindowState.turn_left_shortcut.label
            shortcut: WindowState.turn_left_shortcut.keys
            onClicked: panel.rotate_left_clicked()
        }
        CropToolButton {
            objectName: "rotate_right_button"
            x: panel.layout.rotation[1].position
            width: panel.rotate_right_button_width
            icon: "qrc:/vantrel/icons/rotate-cw.svg"
            icon_x: panel.layout.icons[3].position
            tooltip: WindowState.turn_right_shortcut.label
            shortcut: WindowState.turn_right_shortcut.keys
            onClicked: panel.rotate_right_clicked()
        }
        CropToolButton {
            id: reset_button
            objectName: "reset_button"
            x: panel.layout.rotation[3].position
            width: panel.reset_button_width
            label: "Reset"
            label_x: panel.layout.reset_label.position
            label_width: panel.layout.reset_label.size
            onClicked: panel.reset_clicked()
        }
    }

    Item {
        id: finish_row
        objectName: "finish_row"
        x: 4
        y: panel.layout.rows[4].position
        width: panel.content_width
        height: panel.layout.rows[4].size

        Button {
            id: cancel
            objectName: "cancel_button"
            x: panel.layout.finish[0].position
            width: panel.layout.finish[0].size
            height: 32
            text: "Cancel"
            onClicked: CropState.cancel()
        }
        PrimaryButton {
            id: done
            objectName: "done_button"
            x: panel.layout.finish[1].position
            width: panel.layout.finish[1].size
            text: "Done"
            horizontal_stretch: 1
            onClicked: CropState.apply()
        }
    }
}
