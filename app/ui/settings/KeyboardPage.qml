import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Keyboard page: a read-only card of every shortcut by section, from the keymap the window
// published, then the six mouse gestures named with the window's modifier labels. Blocks stand
// 6 px apart.
Item {
    id: page

    readonly property string lead_text: "Rating, copying and exporting act on the open photo or the selected ones."
    readonly property string mouse_title: "WITH THE MOUSE"

    function gesture(modifiers, word) {
        return WindowState.shortcut_text(modifiers.control, modifiers.shift, word)
    }

    // Rebuilt whenever a modifier pair or one of the labels changes.
    readonly property var mouse_gestures: {
        void [WindowState.primary_modifier_label, WindowState.key_separator, WindowState.shift_label]
        return [
            { action: "Add to or remove from the selection", gesture: gesture(WindowState.toggle_select_modifiers, "click") },
            { action: "Select a range", gesture: gesture(WindowState.range_select_modifiers, "click") },
            { action: "Pan with the mouse wheel", gesture: gesture(WindowState.pan_modifiers, "scroll") },
            { action: "Brush size while painting", gesture: gesture(WindowState.brush_size_modifiers, "scroll") },
            { action: "Brush hardness while painting", gesture: gesture(WindowState.brush_hardness_modifiers, "scroll") },
            { action: "Zoom to a point and back", gesture: "Double-click" }
        ]
    }

    // Each entry's height as the page stacks it: a heading is its title plus 16, an action 30.
    readonly property var entry_heights: {
        const out = []
        for (const entry of WindowState.shortcut_entries.values) {
            const h = entry.heading ? PageColumnRules.heading_line_height(entry.heading) + 16 : 30
            out.push({ minimum: h, preferred: h, maximum: h, stretch: 0 })
        }
        return out
    }

    readonly property var layout_info: PageColumnRules.keyboard_page({
        lead: { text: page.lead_text, size: 12 },
        entries: page.entry_heights,
        mouse_title: page.mouse_title,
        gestures: page.mouse_gestures.length
    }, width)

    readonly property alias entries: entries
    readonly property alias gestures: gestures

    Column {
        objectName: "stack"
        width: page.width
        spacing: 6

        Text {
            objectName: "lead"
            textFormat: Text.PlainText
            width: page.width
            text: page.lead_text
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Repeater {
            id: entries
            model: WindowState.shortcut_entries
            delegate: ShortcutListEntry {
                required property var value
                required index
                width: page.width
                height: implicitHeight
                entry: value
            }
        }

        Item {
            objectName: "mouse_heading"
            width: page.width
            height: PageColumnRules.heading_line_height(page.mouse_title) + 16

            SectionTitle {
                id: mouse_heading
                y: 14
                width: page.width
                text: page.mouse_title
            }
        }

        Repeater {
            id: gestures
            model: page.mouse_gestures
            delegate: MouseGestureRow {
                required property var modelData
                required index
                width: page.width
                item: modelData
            }
        }
    }
}
