/*
 * Converts a scroll offset into row ranges and a thumb position, and a thumb position back into an
 * offset. Offsets run from 0 down to lowest_offset, so they are negated to get the distance into
 * the row before dividing by the pitch. Answers are worked out anew from the row count and the
 * viewport width.
 */
#include "app/ui/filmstrip/filmstrip_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::ui::filmstrip {

std::int32_t saturate(double value) {
    // NaN must leave first: clamp would pass it through, and casting it is undefined.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

// Ten rows are 920 wide, so a 500 view can go down to -420. Content narrower than the view gives 0
// and can't scroll.
double FilmstripGeometry::lowest_offset() const { return std::min(width_ - content_width(), 0.0); }

double FilmstripGeometry::clamped(double offset) const { return std::max(lowest_offset(), std::min(offset, 0.0)); }

RowWindow FilmstripGeometry::realized(double offset) const {
    // At offset -300 in a 500 view, 3.26 floors to 3, less one is 2. The room is 6 + 3 = 9, so
    // with 20 rows the window is rows 2 to 10.
    const std::int32_t first = std::max(saturate(std::floor(-offset / pitch)) - 1, 0);
    const double room = std::ceil(width_ / pitch) + 3;
    const std::int32_t count = saturate(std::max(std::min(static_cast<double>(rows_) - first, room), 0.0));
    return {first, count};
}

std::int32_t FilmstripGeometry::first_visible(double offset) const {
    return std::max(saturate(std::floor(-offset / pitch)), 0);
}

std::int32_t FilmstripGeometry::visible_end(double offset) const {
    return saturate(std::min(static_cast<double>(rows_), std::ceil((width_ - offset) / pitch)));
}

double FilmstripGeometry::show_current(std::int32_t current) const {
    // With 20 rows in a 500 view, row 10 has its centre at 966, giving -716. Row -1 would give a
    // positive offset and is held at 0.
    return std::max(lowest_offset(), std::min(-((current + 0.5) * pitch - width_ / 2), 0.0));
}

std::int32_t FilmstripGeometry::row_at(double offset, std::int32_t index) const {
    // Added as doubles, so the sum can't overflow before it is saturated.
    return saturate(static_cast<double>(index) + realized(offset).first);
}

double FilmstripGeometry::thumb_width() const {
    const double c = content_width();
    // An empty row has no content width to divide by.
    if (c <= 0) return min_thumb;
    return std::max(width_ * (width_ / c), min_thumb);
}

double FilmstripGeometry::thumb_x(double offset) const {
    const double range = content_width() - width_;
    if (range <= 0) return 0;
    return (-offset / range) * (width_ - thumb_width());
}

double FilmstripGeometry::grab_offset(double offset, double pointer) const {
    const double x = thumb_x(offset), w = thumb_width();
    return pointer >= x && pointer <= x + w ? pointer - x : w * 0.5;
}

double FilmstripGeometry::move_thumb(double position) const {
    const double room = width_ - thumb_width();
    const double fraction = room > 0 ? std::clamp(position / room, 0.0, 1.0) : 0.0;
    // The inverse of thumb_x: the share of the thumb's free travel becomes the same share of the
    // scroll range.
    return -fraction * std::max(content_width() - width_, 0.0);
}

}  // namespace vantrel::ui::filmstrip
