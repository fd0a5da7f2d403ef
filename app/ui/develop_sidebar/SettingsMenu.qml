import QtQuick
import QtQuick.Controls
import Vantrel.Globals

// The More tab's menu: copy, paste and reset the open photo's settings. Each show builds a fresh
// menu, so "Paste settings" is enabled as copying stood when it opened; a new show closes the
// previous menu first.
Item {
    id: anchor
    objectName: "settings_menu_anchor"

    property var open_popup: null

    function show(px, py) {
        if (open_popup) {
            open_popup.close()
            open_popup = null
        }
        const menu = menu_component.createObject(anchor, {
            x: px, y: py, can_paste: CopyPasteState.has_copied
        })
        open_popup = menu
        menu.open()
        return menu
    }

    readonly property Component menu_component: Component {
        Popup {
            id: menu
            objectName: "settings_menu"
            property bool can_paste: false
            padding: 4
            width: 200
            // The More tab sits at the window's right edge: the menu moves left to stay inside.
            margins: 8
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
                SettingsMenuEntry {
                    objectName: "copy_entry"
                    width: 192
                    title: "Copy settings…"
                    onActivated: { menu.close(); CopyPasteState.copy() }
                }
                SettingsMenuEntry {
                    objectName: "paste_entry"
                    width: 192
                    title: "Paste settings"
                    enabled: menu.can_paste
                    onActivated: { menu.close(); CopyPasteState.paste() }
                }
                SettingsMenuEntry {
                    objectName: "separator_entry"
                    width: 192
                    title: "\ue001\u2e3a"
                    enabled: false
                }
                SettingsMenuEntry {
                    objectName: "reset_entry"
                    width: 192
                    title: "Reset adjustments"
                    onActivated: { menu.close(); DevelopState.reset_adjustments() }
                }
            }
        }
    }
}
