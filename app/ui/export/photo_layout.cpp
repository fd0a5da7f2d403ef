/*
 * Computes the shapes and boxes of the photo side: the grid and its cells, previews fitted into an
 * area, and the watermark's box and anchor. photo_grid has to run before grid_cell, which relies
 * on its column count being at least 1.
 */
#include "app/ui/export/photo_layout.hpp"

#include "engine/overlay/placement.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::export_ {

float fit_ratio(bool exact_size, bool keep_proportions, int width, int height, float photo_ratio) {
    if (!exact_size || keep_proportions) return photo_ratio;
    // The cast avoids integer division: 300 × 200 gives 1.5, not 1. A height below 1 counts as 1.
    return static_cast<float>(static_cast<double>(width) / std::max(height, 1));
}

double picture_ratio(double width, double height) {
    if (width == 0) return 1.5;
    return width / height;
}

PhotoGrid photo_grid(double width, int count) {
    PhotoGrid grid;
    // Columns of at least 172 with gaps of 14 need 186n - 14, hence the + 14. A width of 544 gives
    // 3 columns of 172, and 543 gives 2 of 264.5.
    grid.columns = std::max(1, static_cast<int>(std::floor((width + 14) / 186)));
    grid.cell_width = (width - 14.0 * (grid.columns - 1)) / grid.columns;
    const int n = std::max(count, 0);
    // Rounds up: 7 photos in 3 columns make 3 rows.
    grid.rows = (n + grid.columns - 1) / grid.columns;
    // A row is the cell's height, cell_width + 22, plus a gap of 14, counted after the last row
    // too. grid_cell steps by the same 36.
    grid.content_height = grid.rows * (grid.cell_width + 36);
    return grid;
}

Rect grid_cell(const PhotoGrid& grid, int index) {
    const int i = std::max(index, 0);
    return {(i % grid.columns) * (grid.cell_width + 14), (i / grid.columns) * (grid.cell_width + 36), grid.cell_width,
            grid.cell_width + 22};
}

Rect tile_preview(double cell_width, double ratio) {
    const double inner = cell_width - 16;
    // The longer side gets the inner width: in a cell of 172, ratio 1.5 gives 156 × 104 at (8,
    // 34).
    const double width = ratio >= 1 ? inner : inner * ratio;
    const double height = width / ratio;
    return {(cell_width - width) / 2, (cell_width - height) / 2, width, height};
}

Rect photo_preview(double available_width, double available_height, double ratio) {
    const double bound = available_height * ratio;
    // Height 0 times an infinite ratio is NaN; the width alone then sets the limit.
    const double width = std::isnan(bound) ? available_width : std::min(available_width, bound);
    const double height = width / ratio;
    return {(available_width - width) / 2, (available_height - height) / 2, width, height};
}

Rect watermark_overlay(const WatermarkPlace& p) {
    // The anchor is clamped before the cast, since -1 would become a huge unsigned number.
    const irisel::overlay::Placement placement{static_cast<float>(p.size_percent / 100),
                                               static_cast<float>(p.inset_percent / 100), 1.0f,
                                               static_cast<std::uint32_t>(std::clamp(p.anchor, 0, 8))};
    // The picture's own proportions are the content's as the export takes them: a vertical text
    // is drawn turned, so its picture is as wide as the laid-out text is high.
    const auto box = irisel::overlay::place_exact(p.width, p.height, std::max(p.aspect, 0.001), p.vertical, placement);
    return {box.x, box.y, box.width, box.height};
}

int anchor_at(double x, double y, double width, double height) {
    const auto cell = [](double at, double length) {
        const double c = std::floor(at * 3 / length);
        // 0 / 0 gives NaN, which clamp lets through and which can't be cast to int. Points outside
        // go to the nearest cell.
        return std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, 0.0, 2.0));
    };
    // Cells count row by row: (250, 50) in 300 × 300 is column 2 of row 0, so 2.
    return cell(y, height) * 3 + cell(x, width);
}

}  // namespace vantrel::ui::export_
