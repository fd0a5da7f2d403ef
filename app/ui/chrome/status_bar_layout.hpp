#pragma once
// The status bar's row: the status line takes what the zoom text, the activity light and the
// build badge leave, and is cut first; the others keep their natural widths at the right end.
#include "app/ui/widgets/box_layout.hpp"

#include <optional>

namespace vantrel::ui::chrome {

struct StatusBarTexts {
    double status = 0;                  // natural widths of the texts
    std::optional<double> zoom;         // none while the zoom text is absent
    double activity = 0;
    std::optional<double> badge;        // none while the badge is absent
};

struct StatusBarRow {
    widgets::Placement status;
    widgets::Placement zoom;            // {start, 0} while absent
    widgets::Placement activity;        // the dot and its label
    double activity_label_width = 0;    // the label keeps at least 52 px
    widgets::Placement badge;
    widgets::Hints hints;               // the bar's horizontal hints
};

StatusBarRow solve_status_bar(const StatusBarTexts& texts, double width);

}  // namespace vantrel::ui::chrome
