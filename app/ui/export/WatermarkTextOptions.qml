import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.Export

// The text watermark's options: the text, the font (its name drawn in its own typeface; a click
// opens the font list under the button), the orientation, weight and colour, and the letter
// spacing. Each control shows a settings member and writes the user's pick there first, then
// announces the change, also when the picked value is the stored one.
Item {
    id: root

    // The font list this block has open, if any: a new opening closes it first.
    property QtObject open_popup: null
    readonly property var stack: WatermarkRules.text_stack(spacing_slider.implicitHeight)
    readonly property string font_name: WatermarkRules.entry(DialogsState.font_choices.values, DialogsState.font_index)
    readonly property var pair: WatermarkRules.pair_row(width, weight_choice.min_width, colour_choice.min_width)
    // The letter spacing this block last saw: a different value is announced, whoever set it.
    property real seen_spacing: 0
    property bool watching: false

    implicitHeight: stack.height

    function changed() { DialogsState.refresh_watermark_preview() }

    // The font list's pointer: a row's index while over it, -1 when it leaves.
    function font_hovered(index) { DialogsState.preview_watermark_font(index) }

    function font_picked(index) {
        SettingsState.watermark_font = WatermarkRules.entry(DialogsState.font_choices.values, index)
        changed()
    }

    function open_fonts() {
        if (open_popup)
            open_popup.close()
        open_popup = null
        const popup = popup_component.createObject(font_button, { text_options: root, width: root.width })
        open_popup = popup
        popup.closed.connect(() => {
            if (root.open_popup === popup)
                root.open_popup = null
        })
        popup.open()
        return popup
    }

    Component {
        id: popup_component
        WatermarkFontPopup {}
    }

    TextField {
        id: text_field
        objectName: "text_field"
        y: root.stack.ys[0]
        width: root.width
        placeholder: "© Your name"
        Binding on text { value: SettingsState.watermark_text }
        onEdited: text => {
            SettingsState.watermark_text = text
            root.changed()
        }
    }

    Rectangle {
        id: font_button
        objectName: "font_button"
        y: root.stack.ys[1]
        width: root.width
        height: 30
        radius: 6
        border.width: 1
        border.color: font_touch.containsMouse ? "#3a3a33" : "#292924"
        color: font_touch.pressed ? "#2a2a25" : font_touch.containsMouse ? "#22221e" : "#10100e"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }

        Text {
            objectName: "font_label"
            textFormat: Text.PlainText
            x: 10
            width: Math.max(font_button.width - 38, 0)
            height: 30
            text: root.font_name
            font.family: root.font_name
            font.pixelSize: 12
            color: "#eeece6"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: root.font_name
        }

        Icon {
            objectName: "chevron"
            x: font_button.width - 22
            y: 8
            width: 14
            height: 14
            source: "qrc:/vantrel/icons/chevron-down.svg"
            color: "#b6b3a8"
            Accessible.role: Accessible.Graphic
        }

        MouseArea {
            id: font_touch
            objectName: "font_touch"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.open_fonts()
        }
    }

    SegmentedControl {
        objectName: "orientation_choice"
        y: root.stack.ys[2]
        width: root.width
        height: 28
        labels: ["Horizontal", "Vertical"]
        Binding on current_index { value: SettingsState.watermark_vertical ? 1 : 0 }
        onSelected: index => {
            SettingsState.watermark_vertical = index === 1
            root.changed()
        }
    }

    SegmentedControl {
        id: weight_choice
        objectName: "weight_choice"
        y: root.stack.ys[3]
        width: root.pair.left_width
        height: 28
        labels: ["Regular", "Bold"]
        Binding on current_index { value: SettingsState.watermark_bold ? 1 : 0 }
        onSelected: index => {
            SettingsState.watermark_bold = index === 1
            root.changed()
        }
    }

    SegmentedControl {
        id: colour_choice
        objectName: "colour_choice"
        x: root.pair.right_x
        y: root.stack.ys[3]
        width: root.pair.right_width
        height: 28
        labels: ["White", "Black"]
        swatches: ["#ffffff", "#000000"]
        Binding on current_index { value: SettingsState.watermark_color }
        onSelected: index => {
            SettingsState.watermark_color = index
            root.changed()
        }
    }

    AdjustmentSlider {
        id: spacing_slider
        objectName: "spacing_slider"
        y: root.stack.ys[4]
        width: root.width
        height: implicitHeight
        label: "Letter spacing"
        minimum: -10
        maximum: 50
        step: 1
        decimals: 0
        unit: "%"
        default_value: 0
        Binding on value { value: SettingsState.watermark_letter_spacing }
        onValueChanged: {
            SettingsState.watermark_letter_spacing = value
            if (root.watching && value !== root.seen_spacing) {
                root.seen_spacing = value
                root.changed()
            }
        }
    }

    Component.onCompleted: {
        seen_spacing = spacing_slider.value
        watching = true
    }
    Component.onDestruction: {
        if (open_popup)
            open_popup.close()
    }
}
