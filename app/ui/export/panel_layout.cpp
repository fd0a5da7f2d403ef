/*
 * Decides which option pieces exist and where the rows of a column go. The named stacks differ
 * only in the spacing and padding they give to stack, which describes each row as a fixed cell and
 * leaves the placing to the box layout.
 */
#include "app/ui/export/panel_layout.hpp"

#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::export_ {

Pieces pieces_of(int format, bool custom_size, int metadata_scope, bool batch) {
    // Scope 0 gives location and credits, scope 1 credits alone, scope 2 neither.
    return {.quality = format == 0,
            .size_row = custom_size,
            .sharpening = custom_size,
            .location = metadata_scope == 0,
            .credits = metadata_scope != 2,
            .file_names = batch};
}

std::string_view metadata_description(int scope) {
    switch (scope) {
    case 0: return "Camera, lens, settings, dates, artist, copyright.";
    case 1: return "Artist and copyright only.";
    default: return "Nothing about the photo.";
    }
}

double option_label_height(double label, double description, bool has_description) {
    return has_description ? label + 3 + description : label;
}

Stack stack(std::span<const double> heights, double spacing, double padding_top, double padding_bottom) {
    using namespace widgets;
    std::vector<Cell> cells;
    cells.reserve(heights.size());
    for (double h : heights) {
        // An absent row keeps its cell, so ys has one entry per input row and the indexes match.
        const double size = h < 0 ? 0 : h;
        cells.push_back({.hints = {.min = size, .preferred = size, .max = size, .stretch = 0}, .visible = h >= 0});
    }
    const Box box{.padding_start = padding_top, .padding_end = padding_bottom, .spacing = spacing,
                  .alignment = Alignment::start};
    Stack out;
    // Solving at the preferred height leaves no spare room to share out.
    out.height = box_hints(cells, box).preferred;
    for (const auto& place : solve_box(cells, box, out.height)) out.ys.push_back(place.position);
    return out;
}

// Rows of 20 and 30 start at 14 and 48, and the height is 84.
Stack section_stack(std::span<const double> heights) { return stack(heights, 14, 14, 6); }
Stack panel_stack(std::span<const double> heights) { return stack(heights, 4, 0, 0); }
Stack row_stack(std::span<const double> heights) { return stack(heights, 8, 0, 0); }

}  // namespace vantrel::ui::export_
