#include "app/ui/canvas/history_panel_layout.hpp"

#include "app/ui/widgets/box_layout.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::canvas {

using widgets::Box;
using widgets::Cell;
using widgets::Hints;

double history_panel_top(bool navigator_shown, double navigator_height) {
    return navigator_shown ? navigator_height + 14 + 10 : 14;
}

HistoryPanelLayout history_panel_layout(const HistoryPanelInputs& in) {
    const double question = in.question_height.value_or(0);
    const std::array<Cell, 3> cells{
        Cell{Hints{history_header_height, history_header_height, history_header_height, 0}},
        Cell{Hints{question, question, question, 0}, in.question_height.has_value()},
        Cell{Hints{0, in.list_content_height, widgets::unbounded, 1}},
    };
    const Box column{6, 6, 4};

    HistoryPanelLayout out;
    out.y = history_panel_top(in.navigator_shown, in.navigator_height);
    out.max_height = in.view_height - out.y - in.bottom_inset - 80;
    out.height = std::max(0.0, std::min(widgets::box_hints(cells, column).preferred, out.max_height));
    const auto placed = widgets::solve_box(cells, column, out.height);
    out.header_y = placed[0].position;
    out.question_y = placed[1].position;
    out.list_y = placed[2].position;
    out.list_height = placed[2].size;
    return out;
}

}  // namespace vantrel::ui::canvas
