/*
 * Works out one row widths first: the button group's width fixes the texts' width, that fixes how
 * high each text wraps, and those heights fix the row's.
 */
#include "app/ui/settings/action_row.hpp"

#include <algorithm>

namespace vantrel::ui::settings {

ActionRow action_row(const Measure& measure, std::span<const Text> texts, std::span<const double> buttons,
                     double width, double height) {
    ActionRow row;
    std::vector<Cell> group;
    for (const double w : buttons) group.push_back({{w, w, w, 0}});
    const widgets::Box group_box{0, 0, action_button_spacing};
    const double group_width = buttons.empty() ? 0 : widgets::box_hints(group, group_box).preferred;

    row.text_width = buttons.empty() ? std::max(0.0, width) : row_left_width(width, group_width);
    // With a width of 400 and buttons of 80 and 100, the group takes 186, the texts 198 and the
    // group starts at 214, ending at 400.
    row.buttons_x = buttons.empty() ? width : row.text_width + 16;
    row.buttons_width = group_width;
    row.button_xs = widgets::solve_box(group, group_box, group_width);

    std::vector<Cell> column;
    for (const Text& text : texts) column.push_back({text_info(measure, text, row.text_width)});
    const Hints texts_info = stack_info(column, {action_text_spacing, 0, 0, false});
    const double least = buttons.empty() ? 0 : action_button_height;
    const double tall = std::max(widgets::clamped_preferred(texts_info), least);
    row.vertical = {std::max(texts_info.min, least), tall, unbounded, 0};

    const double h = height < 0 ? tall : height;
    // In a row 60 high the buttons start at 14; a row lower than 32 keeps them at 0.
    row.buttons_y = std::max(0.0, (h - action_button_height) / 2);
    const widgets::Box centred{0, 0, action_text_spacing, widgets::Alignment::center};
    row.texts = widgets::solve_box(column, centred, h);
    return row;
}

}  // namespace vantrel::ui::settings
