import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The watermark font list: the shared dropdown list over the system's font families, each name
// drawn in its own typeface at 14 px. Hovering a row previews its font; a click chooses it (the
// chosen row first, then the choice, then the end of the preview) and closes the list.
DropdownPopup {
    id: popup

    // The text options that opened the list; they take the preview and the choice.
    required property Item text_options

    objectName: "font_popup"
    options: DialogsState.font_choices.values
    current_index: DialogsState.font_index
    name_as_font: true
    font_size: 14
    // A pick ends the preview too: the list reports -1 after it.
    onOption_hovered: index => text_options.font_hovered(index)
    onPicked: index => {
        DialogsState.font_index = index
        text_options.font_picked(index)
    }
}
