/*
 * Computes the pipeline view's sizes and positions as pure functions of lengths in pixels. The
 * step predicates decide what a step block contains, step_block_height turns that into a height,
 * and panel_column stacks such heights into a stage column. Dashes are counted first and then
 * placed from that count.
 */
#include "app/ui/profiling/pipeline_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::profiling::pipeline {

double view_width(double area_width, double panel_width) {
    return std::min(area_width - kViewX - panel_width - 64, kViewMaxWidth);
}

double view_height(double area_height) { return area_height - 154; }

double cell_x(int index, int count) {
    if (index < 0 || index >= count) return 0;
    return index * (kColumnWidth + kColumnSpacing);
}

// There is one gap fewer than there are columns: 3 columns take 3 * 196 + 2 * 14 = 616.
double row_width(int count) { return count <= 0 ? 0 : count * kColumnWidth + (count - 1) * kColumnSpacing; }

double fork_tick_x(int n) { return 97.5 + (kColumnWidth + kColumnSpacing) * n; }

// A header of 20, a note of 14 and two rows of 10 give 32 + 15 + 11 + 11 = 69.
double card_height(double header_height, std::optional<double> note_height, std::span<const double> row_heights) {
    double height = 6 + header_height + 6;
    if (note_height) height += 1 + *note_height;
    for (double row : row_heights) height += 1 + row;
    return height;
}

double title_width(double inner_width, std::optional<double> badge_width, std::optional<double> value_width) {
    double width = inner_width;
    if (badge_width) width -= *badge_width + 4;
    if (value_width) width -= *value_width + 4;
    return std::max(width, 0.0);
}

// With 4 steps, arrows belong to steps 1 and 2 and cards to steps 0 to 2; step 3 has an empty
// block.
bool step_arrow_shown(int index, int count) { return index > 0 && index < count - 1; }

bool step_card_shown(int index, int count) { return index < count - 1; }

double step_block_height(int index, int count, double card_height) {
    return (step_arrow_shown(index, count) ? kArrowHeight : 0) + (step_card_shown(index, count) ? card_height : 0);
}

// Moves y down the column, storing each part's start before adding its height, so the statements
// must follow the visual order. For a panel of 500, a stage card of 100, blocks of 50 and 66 and a
// last card of 40, the steps start at 242 and 292, the connector at 358 is 102 high, and the last
// card starts at 460.
PanelColumn panel_column(double panel_height, double stage_card_height, std::span<const double> block_heights,
                         std::optional<double> last_card_height) {
    PanelColumn c;
    double y = stage_card_height;
    c.arrow_y = y;
    y += kArrowHeight;
    c.states_y = y;
    y += kStatesHeight;
    c.gap_y = y;
    y += kStatesGap;
    for (double block : block_heights) {
        c.step_y.push_back(y);
        y += std::max(block, 0.0);
    }
    const double last = last_card_height.value_or(0);
    c.min_height = y + kConnectorMinHeight + last;
    c.connector_y = y;
    // In a panel shorter than min_height the connector stays at 16 and the last card runs past the
    // panel's end.
    c.connector_height = std::max(kConnectorMinHeight, panel_height - y - last);
    c.connector_arrow_y = c.connector_height - kArrowHeight + 2;
    c.last_y = y + c.connector_height;
    return c;
}

int dash_count(double width, double height) {
    double longer = std::isnan(width) ? height : std::isnan(height) ? width : std::max(width, height);
    // Rejecting NaN and infinity here keeps the cast to int below defined. A length of 20 gives 3
    // dashes, one of 5 gives none.
    if (!std::isfinite(longer) || longer < kDashPeriod) return 0;
    return static_cast<int>(std::floor(longer / kDashPeriod));
}

std::vector<Dash> dashes(double width, double height) {
    std::vector<Dash> out;
    const int count = dash_count(width, height);
    const bool across = width > height;
    for (int i = 0; i < count; ++i) {
        const double at = kDashPeriod * i;
        out.push_back(across ? Dash{at, 0, kDashLength, height} : Dash{0, at, width, kDashLength});
    }
    return out;
}

}  // namespace vantrel::ui::profiling::pipeline
