/*
 * Computes the main window's geometry and a few derived flags as pure functions of their
 * arguments. The layout runs top down: the menu row leaves the window body, the title and foot
 * rows leave the content area, and the panel and filmstrip band then become insets of the canvas.
 * Later steps read fields set by earlier ones, so their order matters.
 */
#include "app/ui/window/frame_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::window {

FrameLayout frame_layout(const FrameInputs& in) {
    FrameLayout out;
    out.menu_bar_row_height = in.menu_bar_row ? std::max(in.menu_bar_minimum_height, menu_bar_row_minimum) : 0;
    out.window_body_height = std::max(0.0f, in.window_height - out.menu_bar_row_height);

    // The column: top inset as padding, the 48 px title row, the content area taking the rest,
    // then the 26 px foot row. The bottom inset belongs to the bottom band, not to the padding.
    const float foot = in.foot_bar ? foot_bar_height : 0;
    out.title_bar_y = in.safe_area.top;
    out.content_y = in.safe_area.top + title_bar_height;
    // An 860 high window with a 40 menu row, no safe area and a foot bar gives 820 - 48 - 26 =
    // 746.
    out.body_height = std::max(0.0f, out.window_body_height - out.content_y - foot);
    out.foot_bar_y = out.content_y + out.body_height;
    out.content_width = std::max(0.0f, in.window_width - in.safe_area.left - in.safe_area.right);

    out.bottom_band_height = bottom_band_height(in.safe_area.bottom, in.filmstrip_reveal);
    const bool preview_shown = in.photo_state >= 2;
    // The room is reserved even when the panel is hidden, so hiding it does not change the canvas
    // insets.
    out.develop_panel_width = preview_shown ? develop_panel_room : 0;
    out.develop_panel_shown = preview_shown && !in.hide_develop_panel;

    out.viewport_width = out.content_width;
    // The viewport spans the whole content area, under the panel and band; the two insets below
    // say how much of it they cover.
    out.viewport_height = out.body_height;
    out.viewport_right_inset = out.develop_panel_width;
    out.viewport_bottom_inset = out.bottom_band_height;

    // A size, so never below 0 even in a window smaller than its minimum.
    out.tool_panel_height = std::max(0.0f, out.body_height - 2 * develop_panel_margin - out.viewport_bottom_inset);
    if (in.tool_options_cap) out.tool_panel_height = std::min(out.tool_panel_height, in.tool_options_height);
    // At a content width of 1360 the box starts at 1360 - 300 - 12 = 1048.
    out.develop_panel_x = out.content_width - develop_panel_box_width - develop_panel_margin;
    out.develop_panel_y = develop_panel_margin;
    return out;
}

// Callers get the places by position, so the order is part of the contract. The first and last are
// never both true, as they need opposite values of use_menu_bar.
std::array<bool, 7> place_conditions(const PlaceInputs& in) {
    return {
        in.use_menu_bar && !in.native_menu_bar,
        in.window_radius > 0,
        in.filmstrip_reveal > 0 && !in.hide_filmstrip,
        !in.activity_text_empty,
        in.show_status_bar && !in.use_system_frame,
        in.export_running,
        !in.use_menu_bar && !in.use_system_frame && !in.window_maximized && !in.window_full_screen,
    };
}

bool photo_editable(int photo_state, bool activity_text_empty) { return photo_state == 3 && activity_text_empty; }

bool filmstrip_available(bool folder_open, bool editor_showing, int photo_rows) {
    return folder_open && editor_showing && photo_rows > 0;
}

float filmstrip_reveal(float slide, bool available) { return available ? slide : 0; }

float bottom_band_height(float bottom_inset, float reveal) { return bottom_inset + filmstrip_band_height * reveal; }

WindowSize window_minimum_size(bool use_system_frame) {
    return use_system_frame ? WindowSize{0, 0} : WindowSize{760, 480};
}

globals::Rgba window_background(float window_radius) {
    return window_radius > 0 ? globals::rgba(0x10100e, 0) : globals::rgba(0x10100e);
}

std::string window_title(std::string_view photo_name) {
    if (photo_name.empty()) return "VANTReL";
    return std::string(photo_name) + " \u2014 VANTReL";
}

// "a.b.jpg" gives "a.b", while ".jpg" stays whole instead of becoming empty.
std::string photo_stem(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(file_name);
    return std::string(file_name.substr(0, dot));
}

// 2000 device pixels at scale 2 are 1000 logical, so narrow; 2100 give exactly 1050, which is not.
bool narrow_window(float device_width, float scale_factor) { return device_width / scale_factor < 1050; }

int device_pixels(float logical, float scale_factor) {
    return static_cast<int>(std::lround(static_cast<double>(logical) * scale_factor));
}

}  // namespace vantrel::ui::window
