import QtQuick
import QtQuick.Controls
import Vantrel.Globals
import Vantrel.Widgets

// The list a dropdown opens under itself: a framed, shadowed popup with one row per option, the
// current one ticked and tinted, "-" entries drawn as separators (they still count as positions),
// and the overlay scroll bar once the list is taller than 320 px. It owns no choice: a pick
// writes `current_index`, reports `picked`, then `option_hovered(-1)`, then `pick_finished`, and
// closes the popup, which then destroys itself; picking the current option does the same. The
// pointer entering an option reports its index through `option_hovered`, leaving it −1. The host
// creates one per opening, parented to its control, and first closes the one it opened before.
Popup {
    id: popup

    property var options: []
    property int current_index: -1
    property string font_family: "Inter"
    property real font_size: 12
    // Each option's label drawn in the typeface it names (a font list).
    property bool name_as_font: false
    signal pick_finished()
    signal picked(int index)
    signal option_hovered(int index)
    // Set by a pick: the closing list reports no more hovers.
    property bool pick_done: false

    readonly property int count: options ? options.length : 0
    readonly property real content_height: WidgetRules.dropdown_content_height(options)
    readonly property alias list: list

    objectName: "dropdown_popup"
    x: 0
    y: 34
    width: 220
    height: WidgetRules.dropdown_popup_height(options)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function pick(index) {
        popup.pick_done = true
        popup.current_index = index
        popup.picked(index)
        popup.option_hovered(-1)
        popup.pick_finished()
        popup.close()
    }

    onClosed: popup.destroy()

    background: Item {
        BoxShadow {
            anchors.fill: parent
            colour: Qt.rgba(0, 0, 0, 0xa0 / 255)
            radius: PlatformState.radius_medium
            blur: 24
            offset_y: 6
        }
    }

    contentItem: Rectangle {
        objectName: "frame"
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 8
        clip: true

        Flickable {
            id: list
            objectName: "list"
            x: 4
            y: 4
            width: Math.max(popup.width - 8, 0)
            height: Math.max(popup.height - 8, 0)
            contentWidth: width
            contentHeight: popup.content_height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                width: list.width
                Repeater {
                    model: popup.options
                    DropdownPopupRow {
                        required property int index
                        required property var modelData
                        objectName: "row_" + index
                        width: list.width
                        option_text: String(modelData)
                        option_index: index
                        chosen: index === popup.current_index
                        font_family: popup.name_as_font ? option_text : popup.font_family
                        font_size: popup.font_size
                        onActivated: i => popup.pick(i)
                        onHover_changed: i => {
                            if (!popup.pick_done)
                                popup.option_hovered(i)
                        }
                    }
                }
            }
        }

        OverlayScrollBar {
            objectName: "scroll_bar"
            flickable: list
            x: list.x
            y: list.y
            width: list.width
            height: list.height
        }
    }
}
