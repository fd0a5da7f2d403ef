import QtQuick
import Vantrel.Dialogs

// The button row of a dialog: its children at their preferred widths packed to the right end,
// 8 px apart, each centred in the row below `top_gap`. The prompts keep 8 px above their
// buttons; dialogs with a tick list above the buttons set 0.
Item {
    id: row

    property real top_gap: 8

    readonly property var widths: {
        const out = [];
        for (let i = 0; i < row.children.length; ++i) out.push(row.children[i].implicitWidth);
        return out;
    }
    readonly property var heights: {
        const out = [];
        for (let i = 0; i < row.children.length; ++i) out.push(row.children[i].implicitHeight);
        return out;
    }
    readonly property var placed: DialogRules.button_row(widths, row.width)

    implicitHeight: DialogRules.button_row_height(heights, top_gap)

    function place_buttons() {
        for (let i = 0; i < row.children.length && i < placed.length; ++i) {
            const button = row.children[i];
            button.x = placed[i].position;
            button.width = placed[i].size;
            button.height = button.implicitHeight;
            button.y = row.top_gap + (row.height - row.top_gap - button.implicitHeight) / 2;
        }
    }

    onPlacedChanged: place_buttons()
    onHeightChanged: place_buttons()
    onHeightsChanged: place_buttons()
    Component.onCompleted: place_buttons()
}
