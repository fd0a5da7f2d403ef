#pragma once
// The application menu's rules: each entry's title, whether it can be chosen and whether it is
// checked, from the window's and the globals' state. Plain C++; the menu tree only shows them.
#include <array>
#include <cstddef>
#include <string>

namespace vantrel::ui::window {

// The entries in menu order (File, Edit, View, Photo); separators are not entries.
enum class MenuItem : std::size_t {
    open_folder, open_photo, export_, file_info, settings,
    undo, redo, copy_settings, paste_settings, edit_history,
    library, develop, filmstrip, zoom_in, zoom_out, fit, actual_size, show_original, show_clipping,
    previous_photo, next_photo, crop, reset,
};
inline constexpr std::size_t menu_item_count = 23;

struct MenuInputs {
    bool editor_showing = false;
    int photo_state = 0;  // 3: loaded
    bool photo_editable = false;
    bool folder_open = false;
    bool filmstrip_visible = true;
    int current_index = -1;
    int photo_count = -1;  // -1 while the library has no photo list
    bool history_ready = false;
    bool can_undo = false;
    bool can_redo = false;
    std::string undo_label;
    std::string redo_label;
    bool can_paste = false;
    std::string copied_label;
    bool camera_rendering = false;
    std::string export_target;  // the open photo's file being exported; empty when none
    bool crop_active = false;
    bool show_original = false;
    bool show_clipping = false;
    bool history_open = false;
};

struct MenuItemState {
    std::string title;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

using MenuStates = std::array<MenuItemState, menu_item_count>;

MenuStates menu_states(const MenuInputs& in);

// "Edit History" chosen: the panel flips; only opening it refills it.
struct HistoryToggle {
    bool open = false;
    bool refresh = false;
};
HistoryToggle toggle_history(bool history_open);

}  // namespace vantrel::ui::window
