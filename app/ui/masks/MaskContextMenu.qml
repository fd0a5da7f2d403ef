import QtQuick
import QtQuick.Controls
import Vantrel.Globals
import Vantrel.Masks

// A mask row's context menu: clone, invert or don't invert, and delete the row's mask. Each show
// builds a fresh menu at the pointer and closes the row's previous one; the entries read the row
// when chosen, so a list refreshed meanwhile acts on the row as it stands.
Item {
    id: anchor
    objectName: "mask_menu_anchor"

    required property Item row_item
    property var open_popup: null

    function mask_index() { return row_item.row.index ?? -1 }

    function show(px, py) {
        if (open_popup) {
            open_popup.close()
            open_popup = null
        }
        const menu = menu_component.createObject(anchor, { x: px, y: py })
        open_popup = menu
        menu.open()
        return menu
    }

    function choose(what) {
        const index = mask_index()
        if (open_popup) open_popup.close()
        if (what === "clone") MasksState.duplicate_layer(index)
        else if (what === "invert") MasksState.toggle_second_switch(index)
        else if (what === "delete") MasksState.delete_layer(index)
    }

    readonly property Component menu_component: Component {
        Popup {
            id: menu
            objectName: "mask_menu"
            padding: 4
            width: 180
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onClosed: {
                if (anchor.open_popup === menu) anchor.open_popup = null
                menu.destroy()
            }
            background: Rectangle {
                color: "#22221e"
                border.color: "#3a3a33"
                radius: 8
            }
            contentItem: Column {
                MaskMenuEntry {
                    objectName: "clone_entry"
                    width: 172
                    title: "Clone mask"
                    enabled: MasksState.add_entry_enabled
                    onActivated: anchor.choose("clone")
                }
                MaskMenuEntry {
                    objectName: "invert_entry"
                    width: 172
                    title: anchor.row_item.row.invert === true ? "Don't invert" : "Invert"
                    onActivated: anchor.choose("invert")
                }
                MaskMenuEntry {
                    objectName: "separator_entry"
                    width: 172
                    separator: true
                }
                MaskMenuEntry {
                    objectName: "delete_entry"
                    width: 172
                    title: "Delete mask"
                    onActivated: anchor.choose("delete")
                }
            }
        }
    }
}
