/*
 * Works out the title bar's cells, button states and texts from plain values, keeping nothing
 * between calls. bar_row turns the inputs into cells and box settings, and bar_limits sums such a
 * row into the bar's size needs. photo_bar_hints and update_layout yield hints that can go back in
 * through BarRowInputs. The star and flag functions share one pattern: choosing the value already
 * stored clears it to 0.
 */
#include "app/ui/titlebar/title_bar_rules.hpp"

#include <algorithm>

namespace vantrel::ui::titlebar {

namespace {

using widgets::unbounded;

Hints fixed(double width, double stretch = 0) {
    return {width, width, width, stretch};
}

constexpr double traffic_lights_width = 68;
constexpr double logo_width = 84;
constexpr double caption_buttons_width = 3 * 46;
// The file-info button: 16 px icon with 7 px either side, allowed down to 24.
constexpr double file_info_width = 30;
constexpr double file_info_min_width = 24;
constexpr double photo_bar_spacing = 8;

}  // namespace

BarRow bar_row(const BarRowInputs& in) {
    // The lights and the caption buttons exclude each other by platform style, and
    // hide_window_buttons drops both.
    const bool lights = in.traffic_lights && !in.hide_window_buttons;
    const bool captions = !in.traffic_lights && !in.hide_window_buttons;
    BarRow row;
    row.box.spacing = 12;
    // The start padding looks at the style alone, so it stays 18 when the lights are hidden.
    row.box.padding_start = in.traffic_lights ? 18 : 16;
    // With caption buttons present the end padding is 0, which lets them reach the bar's edge.
    row.box.padding_end = (in.traffic_lights || in.hide_window_buttons) ? 12 : 0;
    // The enum's value is the array index, so BarCell's order is the order of the cells, and a new
    // cell needs bar_cell_count raised with it.
    const auto set = [&](BarCell cell, Hints hints, bool visible) {
        row.cells[static_cast<std::size_t>(cell)] = {hints, visible};
    };
    set(BarCell::traffic_lights, fixed(traffic_lights_width), lights);
    set(BarCell::logo, fixed(logo_width), true);
    set(BarCell::separator, fixed(1, 1), true);
    set(BarCell::view_switch, fixed(in.compact ? 94 : 206, 1), true);
    set(BarCell::photo_bar, in.photo_bar_hints, in.photo_bar);
    set(BarCell::gap, {0, 0, unbounded, 1}, true);
    // Three 30-wide buttons, 2 apart.
    set(BarCell::history, {history_min_width, history_min_width, unbounded, 0}, in.history);
    // The minimum is overwritten whatever the caller sent, so the button may shrink to 30.
    Hints update = in.update_hints;
    update.min = 30;
    set(BarCell::update, update, in.update);
    set(BarCell::export_button, in.export_hints, true);
    set(BarCell::settings, {30, in.settings_icon_width + 14, unbounded, 0}, true);
    set(BarCell::caption_buttons, fixed(caption_buttons_width), captions);
    return row;
}

BarLimits bar_limits(const BarRow& row) {
    return {widgets::box_hints(row.cells, row.box), fixed(bar_height)};
}

Hints photo_bar_hints(double title_column_width, bool photo_controls) {
    // The title elides, but keeps a few letters.
    const double title = std::max(title_column_width, 0.0);
    // A title 120 wide with photo controls gives a minimum of 40 + 148 + 24 = 212 and a preferred
    // width of 120 + 148 + 30 = 298. A title narrower than 40 is its own minimum.
    Hints hints{std::min(title, 40.0), title, unbounded, 0};
    if (photo_controls) {
        const double around = photo_bar_spacing + photo_bar_spacing + rating_strip_width;
        hints.min += around + file_info_min_width;
        hints.preferred += around + file_info_width;
    }
    return hints;
}

int hovered_star(std::span<const bool> star_hover) {
    for (std::size_t i = 0; i < star_hover.size() && i < star_count; ++i) {
        if (star_hover[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

int shown_rating(int hovered, bool enabled, int rating) {
    return hovered > 0 && enabled ? hovered : rating;
}

int star_click(int rating, int star) {
    return rating == star ? 0 : star;
}

std::string star_tooltip(int rating, int star) {
    // The same test as in star_click, so the tooltip tells what the click will do.
    if (rating == star) return "Clear the rating";
    return star == 1 ? "Rate 1 star" : "Rate " + std::to_string(star) + " stars";
}

int flag_click(int flag, int f) {
    return flag == f ? 0 : f;
}

std::string_view flag_colour(int flag, int f, bool hovered, bool enabled) {
    // A set flag keeps its own colour even when hovered or disabled.
    if (flag == f) return f == 1 ? "#8be08b" : "#ff8a8a";
    return hovered && enabled ? "#b6b3a8" : "#858277";
}

std::string flag_tooltip(int flag, int f, std::string_view label) {
    return flag == f ? "Remove the flag" : std::string(label);
}

std::string flag_shortcut(int flag, int f, std::string_view keys) {
    return flag == f ? std::string() : std::string(keys);
}

HistoryEnabled history_enabled(bool actions_enabled, bool can_undo, bool can_redo, bool ready) {
    // The third value, for the history button, follows actions_enabled alone: the panel can open
    // with nothing to undo.
    return {actions_enabled && can_undo && ready, actions_enabled && can_redo && ready, actions_enabled};
}

HistoryToggle toggle_history(bool panel_open) {
    // A refresh is asked for on opening, not on closing.
    return {!panel_open, !panel_open};
}

std::string update_message(std::string_view version) {
    return "Version " + std::string(version) + " is ready to install";
}

UpdateLayout update_layout(bool compact, double caption_width) {
    constexpr double arrow = 16;
    // Compact leaves the arrow alone: 7 + 16 + 7 = 30. Otherwise a caption 60 wide asks for 10 +
    // 16 + 7 + 60 + 12 = 105.
    if (compact) return {7, 7, {30, 30, unbounded, 0}};
    const double width = 10 + arrow + 7 + caption_width + 12;
    return {10, 12, {width, width, unbounded, 0}};
}

ExportLook export_look(std::string_view exporting_file, std::string_view label, std::string_view keys,
                       bool library_mode, int current_index, bool actions_enabled) {
    ExportLook look;
    look.busy = !exporting_file.empty();
    look.text = look.busy ? "Exporting…" : "Export";
    look.tooltip = look.busy ? "Exporting " + std::string(exporting_file) : std::string(label);
    look.shortcut = look.busy ? std::string() : std::string(keys);
    // In library mode a current index of 0 or more is enough and actions_enabled is not consulted.
    look.enabled = library_mode ? current_index >= 0 : actions_enabled;
    return look;
}

}  // namespace vantrel::ui::titlebar
