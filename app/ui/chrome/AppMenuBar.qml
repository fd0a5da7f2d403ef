import QtQuick
import QtQuick.Controls
import Vantrel.Globals

// The in-window menu bar, for a platform that has no menu bar of its own: the toolkit's standard
// menu bar showing the application menu's tree (each menu's entries with their titles, states
// and shortcut texts), in the dark scheme of the toolkit's stock widgets. It sets nothing on the
// menus beyond the tree, which exists as long as the bar does.
MenuBar {
    id: bar

    palette.window: "#1a1a17"
    palette.base: "#1a1a17"
    palette.button: "#22221e"
    palette.mid: "#2a2a25"
    palette.highlight: "#2a2a25"
    palette.windowText: ColorSchemeState.foreground
    palette.text: ColorSchemeState.foreground
    palette.buttonText: ColorSchemeState.foreground
    palette.highlightedText: ColorSchemeState.foreground
    palette.brightText: ColorSchemeState.foreground
    background: Rectangle { color: "#141412" }

    // The menus of the application menu's tree, in order.
    property var tree: []

    // The menus' titles, as written (the style's own item would read them as markup).
    delegate: MenuBarItem {
        id: bar_item
        contentItem: Text {
            textFormat: Text.PlainText
            text: bar_item.text
            font: bar_item.font
            color: bar_item.palette.windowText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    onTreeChanged: build()
    Component.onCompleted: build()

    function build() {
        while (bar.count > 0) {
            const old = bar.menuAt(0)
            bar.removeMenu(old)
            old.destroy()
        }
        for (let m = 0; m < tree.length; ++m) {
            const source = tree[m]
            const menu = menu_component.createObject(bar, {title: source.title})
            for (let i = 0; i < source.entries.length; ++i) {
                const entry = source.entries[i]
                if (entry.separator) menu.addItem(separator_component.createObject(bar))
                else menu.addItem(entry_component.createObject(bar, {source: entry}))
            }
            bar.addMenu(menu)
        }
    }

    readonly property Component menu_component: Component { Menu {} }
    readonly property Component separator_component: Component { MenuSeparator {} }
    readonly property Component entry_component: Component {
        MenuItem {
            id: item
            required property QtObject source
            text: source.title
            enabled: source.enabled
            checkable: source.checkable
            checked: source.checked
            // A checkable item flips itself when chosen; the rules, not the click, decide the mark.
            onTriggered: {
                source.choose()
                checked = Qt.binding(() => source.checked)
            }
            // The shortcut is shown, not registered: the window's key bindings handle the keys.
            contentItem: Item {
                implicitWidth: title_text.implicitWidth + 32 + keys_text.implicitWidth
                implicitHeight: title_text.implicitHeight
                Text {
                    id: title_text
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    font: item.font
                    color: item.palette.windowText
                    opacity: item.enabled ? 1 : 0.4
                }
                Text {
                    id: keys_text
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.source.shortcut
                    font: item.font
                    color: item.palette.windowText
                    opacity: 0.6
                }
            }
        }
    }
}
