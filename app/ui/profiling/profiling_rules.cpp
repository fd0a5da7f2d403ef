/*
 * Passes QML's calls on to the profiling overlay's geometry functions and turns their results into
 * types QML can use. Most methods forward their arguments unchanged; the card column first derives
 * row heights from the timing rows' fractions. No state is held, so bindings update only when
 * their arguments change.
 */
#include "app/ui/profiling/profiling_rules.hpp"

#include "app/ui/profiling/profiling_layout.hpp"

#include <vector>

namespace vantrel::ui::profiling {

double ProfilingRules::card_height(double area_height) const { return profiling::card_height(area_height); }

double ProfilingRules::notice_x(double span_start, double span_end, double preferred_width) const {
    return profiling::notice_x(span_start, span_end, preferred_width);
}

double ProfilingRules::banner_length(bool first, bool second) const { return profiling::banner_length(first, second); }

bool ProfilingRules::bar_shown(double fraction) const { return profiling::bar_shown(fraction); }

double ProfilingRules::bar_fill(double width, double fraction) const { return profiling::bar_fill(width, fraction); }

int ProfilingRules::bar_tint(double fraction, bool highlighted) const {
    // QML sees the tint as a bare number, so the enumerators' values are part of the interface and
    // must not be renumbered.
    return static_cast<int>(profiling::bar_tint(fraction, highlighted));
}

double ProfilingRules::pass_row_height(double line_height, bool heading) const {
    return profiling::pass_row_height(line_height, heading);
}

QVariantMap ProfilingRules::card_column(double height, const QVariantList& timing_rows, double label_height,
                                        int slowest_rows, double pass_content_height) const {
    std::vector<double> heights;
    for (const auto& row : timing_rows)
        heights.push_back(timing_row_height(row.toMap().value(QStringLiteral("fraction")).toDouble()));
    const auto c = profiling::card_column(height, heights, label_height, slowest_rows, pass_content_height);
    return {{QStringLiteral("timing_y"), c.timing_y},
            {QStringLiteral("violations_header_y"), c.violations_header_y},
            {QStringLiteral("violations_list_y"), c.violations_list_y},
            {QStringLiteral("slowest_header_y"), c.slowest_header_y},
            {QStringLiteral("slowest_y"), c.slowest_y},
            {QStringLiteral("pass_header_y"), c.pass_header_y},
            {QStringLiteral("pass_list_y"), c.pass_list_y},
            {QStringLiteral("pass_list_height"), c.pass_list_height}};
}

}  // namespace vantrel::ui::profiling
