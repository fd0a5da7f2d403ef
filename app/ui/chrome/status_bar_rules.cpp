/*
 * Adapts the status bar solver to QML, turning plain widths into its optional ones and flattening
 * the row into one map. The zoom and badge sizes and the bar's hints are left out of the map.
 */
#include "app/ui/chrome/status_bar_rules.hpp"

#include "app/ui/chrome/status_bar_layout.hpp"

namespace vantrel::ui {

QVariantMap StatusBarRules::row(double status_width, double zoom_width, double activity_width,
                                double badge_width, double width) const {
    // Zero still counts as present; only a width below it becomes an absent piece.
    const auto present = [](double w) { return w < 0 ? std::nullopt : std::optional<double>(w); };
    const auto r = chrome::solve_status_bar({status_width, present(zoom_width), activity_width, present(badge_width)}, width);
    return {{QStringLiteral("status_x"), r.status.position},
            {QStringLiteral("status_width"), r.status.size},
            {QStringLiteral("zoom_x"), r.zoom.position},
            {QStringLiteral("activity_x"), r.activity.position},
            {QStringLiteral("activity_label_width"), r.activity_label_width},
            {QStringLiteral("badge_x"), r.badge.position}};
}

}  // namespace vantrel::ui
