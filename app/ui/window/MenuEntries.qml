import QtQml
import Vantrel.Globals
import Vantrel.Window

// The application menu: File, Edit, View and Photo. The menus exist only while the window uses
// a menu bar, which the window set-up switches off on this platform; a menu bar shows the tree
// where there is one. AppMenuModel decides every title, enabled and checked state; this tree
// only adds each entry's shortcut (the first chord of its action) and what choosing it does.
QtObject {
    id: menu_tree

    // The main window whose state the entries read and whose callbacks they call.
    required property QtObject window
    // The editor's filmstrip switch, which the View menu's "Filmstrip" flips.
    required property QtObject filmstrip_switch

    // The menus, in menu-bar order; null while the window uses no menu bar.
    property MenuEntry file_menu: null
    property MenuEntry edit_menu: null
    property MenuEntry view_menu: null
    property MenuEntry photo_menu: null
    readonly property var menus: photo_menu ? [file_menu, edit_menu, view_menu, photo_menu] : []

    readonly property bool shown: window.use_menu_bar
    onShownChanged: place_menus()
    Component.onCompleted: place_menus()

    // Makes the menus when they are shown and drops them, with their state, when they are not.
    function place_menus() {
        if (shown && !file_menu) {
            file_menu = file_component.createObject(menu_tree)
            edit_menu = edit_component.createObject(menu_tree)
            view_menu = view_component.createObject(menu_tree)
            photo_menu = photo_component.createObject(menu_tree)
        } else if (!shown && file_menu) {
            for (const menu of [file_menu, edit_menu, view_menu, photo_menu]) menu.destroy()
            file_menu = edit_menu = view_menu = photo_menu = null
        }
    }

    readonly property AppMenuModel model: AppMenuModel {
        editor_showing: menu_tree.window.editor_showing
        photo_state: menu_tree.window.photo_state
        photo_editable: menu_tree.window.photo_editable
        folder_open: menu_tree.window.folder_open
        filmstrip_visible: menu_tree.filmstrip_switch.show_filmstrip
        current_index: LibraryState.focus_index
        photo_count: LibraryState.grid_items ? LibraryState.grid_items.count : -1
        history_ready: HistoryState.available
        can_undo: HistoryState.can_undo
        can_redo: HistoryState.can_redo
        undo_label: HistoryState.undo_label
        redo_label: HistoryState.redo_label
        can_paste: CopyPasteState.has_copied
        copied_label: CopyPasteState.source_name
        camera_rendering: PresetsState.camera_film_auto
        export_target: DialogsState.exporting_file
        crop_active: CropState.tool_open
        show_original: EditorState.show_original
        show_clipping: EditorState.show_clipping
        history_open: HistoryState.panel_open
    }
    readonly property var entries: model.entries

    function chord(keys) { return ShortcutRules.chord_text(keys) }

    readonly property Component file_component: Component {
        MenuEntry {
            title: "File"
            AppMenuEntry {
                item: AppMenuModel.OpenFolder; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_open_folder)
                onActivated: LibraryState.open_folder_clicked()
            }
            AppMenuEntry {
                item: AppMenuModel.OpenPhoto; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_open_photo)
                onActivated: menu_tree.window.open_photo()
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.Export; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_export)
                onActivated: menu_tree.window.export_()
            }
            AppMenuEntry {
                item: AppMenuModel.FileInfo; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_file_info)
                onActivated: DialogsState.show_file_info()
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.Settings; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_settings)
                onActivated: SettingsState.settings_open = true
            }
        }
    }

    readonly property Component edit_component: Component {
        MenuEntry {
            title: "Edit"
            AppMenuEntry {
                item: AppMenuModel.Undo; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_undo)
                onActivated: HistoryState.undo()
            }
            AppMenuEntry {
                item: AppMenuModel.Redo; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_redo)
                onActivated: HistoryState.redo()
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.CopySettings; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_copy_settings)
                onActivated: CopyPasteState.copy()
            }
            AppMenuEntry {
                item: AppMenuModel.PasteSettings; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_paste_settings)
                onActivated: CopyPasteState.paste()
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.EditHistory; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_edit_history)
                onActivated: {
                    const next = menu_tree.model.toggle_history(HistoryState.panel_open)
                    HistoryState.panel_open = next.open
                    if (next.refresh) HistoryState.refresh()
                }
            }
        }
    }

    readonly property Component view_component: Component {
        MenuEntry {
            title: "View"
            AppMenuEntry {
                item: AppMenuModel.Library; entries: menu_tree.entries
                onActivated: menu_tree.window.show_editor(false)
            }
            AppMenuEntry {
                item: AppMenuModel.Develop; entries: menu_tree.entries
                onActivated: LibraryState.open_in_editor(LibraryState.focus_index)
            }
            AppMenuEntry {
                item: AppMenuModel.Filmstrip; entries: menu_tree.entries
                onActivated: menu_tree.filmstrip_switch.show_filmstrip = !menu_tree.filmstrip_switch.show_filmstrip
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.ZoomIn; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_zoom_in)
                onActivated: EditorState.zoom_step(true)
            }
            AppMenuEntry {
                item: AppMenuModel.ZoomOut; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_zoom_out)
                onActivated: EditorState.zoom_step(false)
            }
            AppMenuEntry {
                item: AppMenuModel.Fit; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_fit)
                onActivated: EditorState.zoom_fit()
            }
            AppMenuEntry {
                item: AppMenuModel.ActualSize; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_actual_size)
                onActivated: EditorState.zoom_actual_size()
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.ShowOriginal; entries: menu_tree.entries
                onActivated: EditorState.set_show_original(!EditorState.show_original)
            }
            AppMenuEntry {
                item: AppMenuModel.ShowClipping; entries: menu_tree.entries
                shortcut: menu_tree.chord(WindowState.keys_show_clipping)
                onActivated: EditorState.set_show_clipping(!EditorState.show_clipping)
            }
        }
    }

    readonly property Component photo_component: Component {
        MenuEntry {
            title: "Photo"
            AppMenuEntry {
                item: AppMenuModel.PreviousPhoto; entries: menu_tree.entries
                onActivated: menu_tree.window.step_photo(-1)
            }
            AppMenuEntry {
                item: AppMenuModel.NextPhoto; entries: menu_tree.entries
                onActivated: menu_tree.window.step_photo(1)
            }
            MenuEntry { separator: true }
            AppMenuEntry {
                item: AppMenuModel.Crop; entries: menu_tree.entries
                onActivated: CropState.tool_open ? CropState.close_tool() : CropState.open_tool()
            }
            AppMenuEntry {
                item: AppMenuModel.Reset; entries: menu_tree.entries
                onActivated: DevelopState.reset()
            }
        }
    }
}
