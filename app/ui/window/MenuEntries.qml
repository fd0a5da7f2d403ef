import QtQml
import Vantrel.Globals
import Vantrel.Window

// The menu-entry tree of the window's menu bar: the File and Edit menus and the View menu's
// "Library" entry. Each menu exists only while the window uses a menu bar, which the window
// set-up switches off on this platform; a menu-bar component shows the tree where there is one.
// Titles, enabled and checked states are bindings; an entry shows its shortcut's first chord.
QtObject {
    id: menu_tree

    // The main window whose state the entries read and whose callbacks they call.
    required property QtObject window

    // The menus, in menu-bar order; null while the window uses no menu bar.
    property MenuEntry file_menu: null
    property MenuEntry edit_menu: null
    property MenuEntry view_menu: null

    readonly property bool shown: window.use_menu_bar
    onShownChanged: place_menus()
    Component.onCompleted: place_menus()

    // Makes the menus when they are shown and drops them, with their state, when they are not.
    function place_menus() {
        if (shown && !file_menu) {
            file_menu = file_component.createObject(menu_tree)
            edit_menu = edit_component.createObject(menu_tree)
            view_menu = view_component.createObject(menu_tree)
        } else if (!shown && file_menu) {
            for (const menu of [file_menu, edit_menu, view_menu]) menu.destroy()
            file_menu = edit_menu = view_menu = null
        }
    }

    // The two recurring conditions, each entry evaluating them itself.
    function has_photo() {
        return window.editor_showing ? window.photo_state === 3 : LibraryState.focus_index >= 0
    }
    function has_editable_photo() {
        return window.editor_showing ? window.photo_editable : LibraryState.focus_index >= 0
    }

    readonly property Component file_component: Component {
        MenuEntry {
            title: "File"
            MenuEntry {
                title: "Open Folder\u2026"
                shortcut: ShortcutRules.chord_text(WindowState.keys_open_folder)
                onActivated: LibraryState.open_folder_clicked()
            }
            MenuEntry {
                title: "Open Photo\u2026"
                shortcut: ShortcutRules.chord_text(WindowState.keys_open_photo)
                onActivated: menu_tree.window.open_photo()
            }
            MenuEntry { separator: true }
            MenuEntry {
                title: "Export\u2026"
                shortcut: ShortcutRules.chord_text(WindowState.keys_export)
                enabled: menu_tree.has_editable_photo() && DialogsState.exporting_file === ""
                onActivated: menu_tree.window.export_()
            }
            MenuEntry {
                title: "File Info"
                shortcut: ShortcutRules.chord_text(WindowState.keys_file_info)
                enabled: menu_tree.window.photo_state === 3
                onActivated: DialogsState.show_file_info()
            }
            MenuEntry { separator: true }
            MenuEntry {
                title: "Settings\u2026"
                shortcut: ShortcutRules.chord_text(WindowState.keys_settings)
                onActivated: SettingsState.settings_open = true
            }
        }
    }

    readonly property Component edit_component: Component {
        MenuEntry {
            title: "Edit"
            MenuEntry {
                title: HistoryState.can_undo ? "Undo " + HistoryState.undo_label : "Undo"
                shortcut: ShortcutRules.chord_text(WindowState.keys_undo)
                enabled: menu_tree.window.photo_editable && menu_tree.window.editor_showing && HistoryState.available
                         && HistoryState.can_undo
                onActivated: HistoryState.undo()
            }
            MenuEntry {
                title: HistoryState.can_redo ? "Redo " + HistoryState.redo_label : "Redo"
                shortcut: ShortcutRules.chord_text(WindowState.keys_redo)
                enabled: menu_tree.window.photo_editable && menu_tree.window.editor_showing && HistoryState.available
                         && HistoryState.can_redo
                onActivated: HistoryState.redo()
            }
            MenuEntry { separator: true }
            MenuEntry {
                title: "Copy Settings\u2026"
                shortcut: ShortcutRules.chord_text(WindowState.keys_copy_settings)
                enabled: menu_tree.has_photo()
                onActivated: CopyPasteState.copy()
            }
            MenuEntry {
                title: CopyPasteState.has_copied ? "Paste Settings of " + CopyPasteState.source_name : "Paste Settings"
                shortcut: ShortcutRules.chord_text(WindowState.keys_paste_settings)
                enabled: CopyPasteState.has_copied && menu_tree.has_editable_photo()
                onActivated: CopyPasteState.paste()
            }
            MenuEntry { separator: true }
            MenuEntry {
                title: "Edit History"
                shortcut: ShortcutRules.chord_text(WindowState.keys_edit_history)
                checkable: true
                checked: HistoryState.panel_open
                enabled: menu_tree.window.photo_editable && menu_tree.window.editor_showing
                onActivated: {
                    HistoryState.panel_open = !HistoryState.panel_open
                    if (HistoryState.panel_open) HistoryState.refresh()
                }
            }
        }
    }

    // The View menu's other entries belong with the menu bar.
    readonly property Component view_component: Component {
        MenuEntry {
            title: "View"
            MenuEntry {
                title: "Library"
                onActivated: menu_tree.window.show_editor(false)
            }
        }
    }
}
