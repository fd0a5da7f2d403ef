#pragma once
// The profiling overlay's geometry: where the GPU timing card and the benchmark notice go, the
// card's column, its bars and rows. Plain C++, bound from QML through ProfilingRules.
#include <span>

namespace vantrel::ui::profiling {

inline constexpr double kCardWidth = 290;
inline constexpr double kCardTop = 174;
inline constexpr double kCardMaxHeight = 640;
inline constexpr double kListWidth = 270;
inline constexpr double kViolationsListHeight = 170;

// min(area − 188, 640): zero or less leaves the card nothing to show.
double card_height(double area_height);

// The benchmark notice (its row W wide, the box W + 28) centred in the span from start to end;
// never clamped, so a notice wider than the span starts left of it.
double notice_x(double span_start, double span_end, double preferred_width);

// The colour-profile banner's length from its two flags: 18, plus 42 for each flag set.
double banner_length(bool first, bool second);

// A bar shows only for a positive fraction (not for NaN); its fill is width × the fraction
// held within 0..1.
bool bar_shown(double fraction);
double bar_fill(double width, double fraction);

enum class BarTint { violet = 0, cyan = 1, green = 2 };
BarTint bar_tint(double fraction, bool highlighted);

// A timing row: 14 px, 18 with its bar.
double timing_row_height(double fraction);
// A pass row: its 2 px bar and 1 px gap under the line, 17 px more with a group heading.
double pass_row_height(double line_height, bool heading);

// The card's column, top to bottom, in card coordinates.
struct CardColumn {
    double timing_y = 0;
    double violations_header_y = 0;
    double violations_list_y = 0;
    double slowest_header_y = 0;
    double slowest_y = 0;
    double pass_header_y = 0;
    double pass_list_y = 0;
    double pass_list_height = 0;
};

// timing_heights: each timing row's height; label_height: a caption's natural height; the pass
// list takes what is left, never more than its content.
CardColumn card_column(double card_height, std::span<const double> timing_heights, double label_height,
                       int slowest_rows, double pass_content_height);

}  // namespace vantrel::ui::profiling
