import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The WATERMARK section's body: the kind choice and, under it, the blocks of the chosen kind:
// the text options for Text, the graphic row for Graphic and the placement for either (any kind
// but None, so an unknown kind shows the placement alone). The placement stays in place while
// the kind moves between Text and Graphic. Every block shows the stored values when it is made.
Item {
    id: root

    readonly property int kind: SettingsState.watermark_kind
    readonly property var stack: WatermarkRules.options_stack([
        28,
        text_slot.active && text_slot.item ? text_slot.item.implicitHeight : -1,
        graphic_slot.active ? 52 : -1,
        placement_slot.active && placement_slot.item ? placement_slot.item.implicitHeight : -1])

    implicitHeight: stack.height

    SegmentedControl {
        id: kind_choice
        objectName: "kind_choice"
        width: root.width
        height: 28
        labels: ["None", "Text", "Graphic"]
        Binding on current_index { value: SettingsState.watermark_kind }
        onSelected: index => {
            SettingsState.watermark_kind = index
            DialogsState.refresh_watermark_preview()
        }
    }

    Loader {
        id: text_slot
        objectName: "text_slot"
        active: root.kind === 1
        y: root.stack.ys[1]
        width: root.width
        sourceComponent: WatermarkTextOptions {}
    }

    Loader {
        id: graphic_slot
        objectName: "graphic_slot"
        active: root.kind === 2
        y: root.stack.ys[2]
        width: root.width
        height: 52
        sourceComponent: WatermarkGraphicOptions {}
    }

    Loader {
        id: placement_slot
        objectName: "placement_slot"
        active: root.kind !== 0
        y: root.stack.ys[3]
        width: root.width
        sourceComponent: WatermarkPlacement {}
    }
}
