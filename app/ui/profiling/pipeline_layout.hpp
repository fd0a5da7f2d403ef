#pragma once
// The pipeline view's geometry: the card's size, the columns' places in their row, one stage
// column's cells, the stage cards' heights and the dashes of a dashed connector. Plain C++,
// bound from QML through PipelineRules.
#include <optional>
#include <span>
#include <vector>

namespace vantrel::ui::profiling::pipeline {

inline constexpr double kViewX = 316;
inline constexpr double kViewY = 14;
inline constexpr double kViewMaxWidth = 880;
inline constexpr double kDiagramWidth = 616;
inline constexpr double kColumnWidth = 196;
inline constexpr double kColumnSpacing = 14;
inline constexpr double kArrowHeight = 16;
inline constexpr double kStatesHeight = 120;
inline constexpr double kStatesGap = 6;
inline constexpr double kConnectorMinHeight = 16;
inline constexpr double kDashPeriod = 6;
inline constexpr double kDashLength = 3;

// min(area − 316 − panel − 64, 880) wide and area − 154 high; never clamped from below, so a
// small area leaves the card no size at all.
double view_width(double area_width, double panel_width);
double view_height(double area_height);

// The start of cell `index` in a row of `count` cells 196 wide and 14 apart; 0 for an index
// the row has no cell for.
double cell_x(int index, int count);
// The width `count` such cells take, 0 for none.
double row_width(int count);
// The fork's tick under column n.
double fork_tick_x(int n);

// A stage card: 6 padding above and below, its header, then each further cell (the note when
// present, every row) after a 1 px gap.
double card_height(double header_height, std::optional<double> note_height, std::span<const double> row_heights);
// The title's share of the header: the inner width less the badge and the value (each with its
// 4 px spacing) that are present.
double title_width(double inner_width, std::optional<double> badge_width, std::optional<double> value_width);

// A step of the chain: an arrow above every card but the first, and nothing for the last step
// (the column shows that one at its foot).
bool step_arrow_shown(int index, int count);
bool step_card_shown(int index, int count);
double step_block_height(int index, int count, double card_height);

// One stage column from top to bottom: its own card, an arrow, the states card, a gap, the step
// blocks, the connector that takes what is left and the last step's card at the foot.
struct PanelColumn {
    double arrow_y = 0;
    double states_y = 0;
    double gap_y = 0;
    std::vector<double> step_y;
    double connector_y = 0;
    double connector_height = 0;
    double connector_arrow_y = 0;  // in the connector: its arrow ends 2 px below it
    double last_y = 0;
    double min_height = 0;  // what the column needs with a 16 px connector
};
// block_heights: each step block's height; last_card_height: the last step's card, none for a
// stage without steps.
PanelColumn panel_column(double panel_height, double stage_card_height, std::span<const double> block_heights,
                         std::optional<double> last_card_height);

// A dashed connector: one 3 px dash per whole 6 px period along its longer side (a square one
// counts as vertical); a side that is not a number yields to the other.
struct Dash {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Dash&, const Dash&) = default;
};
int dash_count(double width, double height);
std::vector<Dash> dashes(double width, double height);

}  // namespace vantrel::ui::profiling::pipeline
