/*
 * Solves the crop and spot removal panels from sizes measured beforehand. Each panel places the
 * cells across its rows at the content width, then the rows down its height; the crop panel also
 * solves the insides of some cells, each after the cell that holds it. The reported sizes come
 * from the measures, not from the width and height passed in. Hidden cells stay in their arrays,
 * so an index names the same cell whether it shows or not.
 */
#include "app/ui/develop_sidebar/tool_panel_layout.hpp"

#include <algorithm>
#include <span>

namespace vantrel::ui::develop_sidebar {
namespace {

using widgets::Alignment;
using widgets::Box;
using widgets::Cell;
using widgets::Hints;
using widgets::Placement;
using widgets::unbounded;

constexpr double icon_size = 16;
constexpr double header_icon_size = 14;
constexpr Hints spacer{0, 0, unbounded, 1};

// copy_n reads N placements, so solve_box must return one for each cell, hidden ones included.
template <std::size_t N>
std::array<Placement, N> solve(const std::array<Cell, N>& cells, const Box& box, double size) {
    const auto placed = widgets::solve_box(std::span<const Cell>(cells), box, size);
    std::array<Placement, N> out{};
    std::copy_n(placed.begin(), N, out.begin());
    return out;
}

Hints with_stretch(Hints h, double stretch) {
    h.stretch = stretch;
    return h;
}

// A tool button's content: an optional 16 px icon between 7 px paddings, centred.
const Box tool_button_box{7, 7, 7, Alignment::center};
// The Reset button's: the label between 10 and 12 px (its icon never exists).
const Box reset_button_box{10, 12, 7, Alignment::center};

std::array<Cell, 1> icon_cells(bool icon) { return {Cell{fixed(icon_size), icon}}; }

// What a tool button asks of its row: its content's needs, but never under 30 px.
Hints tool_button_hints(std::span<const Cell> content, const Box& box) {
    // Only the content's preference is kept, 7 + 16 + 7 = 30 with an icon; the maximum is lifted
    // so that fixed content doesn't cap the button.
    Hints h = widgets::box_hints(content, box);
    h.min = tool_button_min_width;
    h.max = unbounded;
    h.stretch = 0;
    return h;
}

double icon_x(bool icon, double button_width) {
    return widgets::solve_box(icon_cells(icon), tool_button_box, button_width).front().position;
}

// The panel reports its rows' needs plus its padding: across, the widest minimum and preference
// and the narrowest maximum; down, the column's own sums.
template <std::size_t N>
Hints reported_across(const std::array<Cell, N>& rows) {
    Hints h = widgets::cross_hints(rows);
    h.min += 2 * panel_padding;
    h.preferred += 2 * panel_padding;
    h.max += 2 * panel_padding;
    return h;
}

}  // namespace

Hints fixed(double size) { return {size, size, size, 0}; }

CropPanelLayout crop_panel(const CropPanelMeasures& m, double width, double height) {
    CropPanelLayout out;
    const double c = width - 2 * panel_padding;
    out.content_width = c;

    const std::array<Cell, 4> header{Cell{fixed(header_icon_size)}, Cell{fixed(m.title_width)}, Cell{spacer},
                                     Cell{fixed(m.size_label_width)}};
    const Box header_box{0, 0, 8, Alignment::stretch};
    out.header = solve(header, header_box, c);

    const auto lock_content = icon_cells(m.lock_icon);
    const auto orientation_content = icon_cells(m.orientation_icon);
    // A minimum of 0 lets a long aspect label give way before the chevron does.
    const std::array<Cell, 2> box_content{Cell{{0, m.aspect_text_width, unbounded, 1}}, Cell{fixed(header_icon_size)}};
    const Box box_box{10, 8, 6, Alignment::stretch};
    // Only the aspect box stretches, so it takes what the buttons leave: at a content width of 268
    // with both icons, 268 - 30 - 30 - 2 * 6 = 196, of which its text gets 196 - 10 - 8 - 6 - 14 =
    // 158.
    const std::array<Cell, 3> group{Cell{tool_button_hints(lock_content, tool_button_box)},
                                    Cell{with_stretch(widgets::box_hints(box_content, box_box), 1)},
                                    Cell{tool_button_hints(orientation_content, tool_button_box)}};
    out.group = solve(group, Box{0, 0, 6, Alignment::stretch}, c);
    out.box = solve(box_content, box_box, out.group[1].size);

    // The hidden icon cell keeps the label at index 1, which is read below.
    const std::array<Cell, 2> reset_content{Cell{fixed(icon_size), false}, Cell{fixed(m.reset_label_width)}};
    const auto turn_content = icon_cells(true);
    const std::array<Cell, 4> rotation{Cell{tool_button_hints(turn_content, tool_button_box)},
                                       Cell{tool_button_hints(turn_content, tool_button_box)}, Cell{spacer},
                                       Cell{tool_button_hints(reset_content, reset_button_box)}};
    const Box rotation_box{0, 0, 4, Alignment::stretch};
    out.rotation = solve(rotation, rotation_box, c);
    // Each icon is placed within its button's final width, so group and rotation must be solved
    // first. Orientation is group cell 2, as the aspect box is cell 1.
    out.icons = {Placement{icon_x(m.lock_icon, out.group[0].size), icon_size},
                 Placement{icon_x(m.orientation_icon, out.group[2].size), icon_size},
                 Placement{icon_x(true, out.rotation[0].size), icon_size},
                 Placement{icon_x(true, out.rotation[1].size), icon_size}};
    out.reset_label = solve(reset_content, reset_button_box, out.rotation[3].size)[1];

    // Equal stretches replace whatever the two buttons report, so neither is favoured when the row
    // has spare room.
    const std::array<Cell, 2> finish{Cell{with_stretch(m.cancel_width, 1)}, Cell{with_stretch(m.done_width, 1)}};
    const Box finish_box{0, 0, 8, Alignment::stretch};
    out.finish = solve(finish, finish_box, c);

    // Down the panel. The aspect row stacks its label over the 30 px button group.
    const std::array<Cell, 2> aspect{Cell{fixed(m.aspect_label_height)}, Cell{fixed(tool_button_height)}};
    const Box aspect_box{0, 0, 6, Alignment::stretch};
    // The header takes the taller of icon and text: 17 for a 17 px text, but 14 for a 12 px one.
    // The aspect row adds up its parts, 15 + 6 + 30 = 51 for a 15 px label.
    const std::array<Cell, 5> rows_down{
        Cell{fixed(std::max(header_icon_size, m.header_text_height))},
        Cell{widgets::box_hints(aspect, aspect_box)},
        Cell{fixed(m.slider_height)},
        Cell{fixed(tool_button_height)},
        Cell{fixed(std::max(m.cancel_height, m.done_height))},
    };
    const Box column{panel_padding, panel_padding, 18, Alignment::stretch};
    out.rows = solve(rows_down, column, height);
    out.aspect = solve(aspect, aspect_box, out.rows[1].size);
    out.reported_height = widgets::box_hints(rows_down, column);

    // The label's maximum is left open: cross_hints takes the narrowest maximum, so a fixed label
    // would cap the whole panel at about the label's width.
    const std::array<Cell, 2> aspect_across{Cell{{m.aspect_label_width, m.aspect_label_width, unbounded, 0}},
                                            Cell{widgets::box_hints(group, Box{0, 0, 6, Alignment::stretch})}};
    const std::array<Cell, 5> rows_across{
        Cell{widgets::box_hints(header, header_box)},
        Cell{widgets::cross_hints(aspect_across)},
        Cell{m.slider_width},
        Cell{widgets::box_hints(rotation, rotation_box)},
        Cell{widgets::box_hints(finish, finish_box)},
    };
    out.reported_width = reported_across(rows_across);
    return out;
}

SpotPanelLayout spot_panel(const SpotPanelMeasures& m, double width, double height) {
    SpotPanelLayout out;
    const double c = width - 2 * panel_padding;
    out.content_width = c;
    // Any spot swaps the hint for the count and the list; exactly one of hint and list shows.
    const bool spots = m.spot_count > 0;

    const std::array<Cell, 4> header{Cell{fixed(header_icon_size)}, Cell{fixed(m.title_width)}, Cell{spacer},
                                     Cell{fixed(m.count_width), spots}};
    const Box header_box{0, 0, 8, Alignment::stretch};
    out.header = solve(header, header_box, c);

    const std::array<Cell, 2> buttons{Cell{with_stretch(m.remove_width, 1)}, Cell{with_stretch(m.done_width, 1)}};
    const Box buttons_box{0, 0, 8, Alignment::stretch};
    out.buttons = solve(buttons, buttons_box, c);

    // A list of 300 px gets 204, one of 90 keeps 90; the button row asks for at least 32.
    const std::array<Cell, 8> rows_down{
        Cell{fixed(std::max(header_icon_size, m.header_text_height))},
        Cell{fixed(m.hint_height), !spots},
        Cell{fixed(m.choice_height)},
        Cell{fixed(m.slider_height)},
        Cell{fixed(m.slider_height)},
        Cell{fixed(m.slider_height)},
        Cell{fixed(std::min(m.list_height, spot_list_max_height)), spots},
        Cell{fixed(std::max({32.0, m.remove_height, m.done_height}))},
    };
    const Box column{panel_padding, panel_padding, 14, Alignment::stretch};
    out.rows = solve(rows_down, column, height);
    for (std::size_t i = 0; i < rows_down.size(); ++i) out.present[i] = rows_down[i].visible;
    out.reported_height = widgets::box_hints(rows_down, column);

    // The hint and the list ask for nothing across. The hint is wrapped to the panel's width, so
    // letting its text set that width would be circular.
    const Hints any{0, 0, unbounded, 0};
    const std::array<Cell, 8> rows_across{
        Cell{widgets::box_hints(header, header_box)},
        Cell{any, !spots},
        Cell{m.choice_width},
        Cell{m.slider_width},
        Cell{m.slider_width},
        Cell{m.slider_width},
        Cell{any, spots},
        Cell{widgets::box_hints(buttons, buttons_box)},
    };
    out.reported_width = reported_across(rows_across);
    return out;
}

std::string aspect_text(const std::vector<std::string>& labels, int choice) {
    // With three labels, 0 to 2 give a label and -1 or 3 an empty string; an empty list gives one
    // for every choice.
    if (choice < 0 || static_cast<std::size_t>(choice) >= labels.size()) return {};
    return labels[static_cast<std::size_t>(choice)];
}

}  // namespace vantrel::ui::develop_sidebar
