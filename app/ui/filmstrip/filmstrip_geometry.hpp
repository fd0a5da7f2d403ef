#pragma once
// The filmstrip's arithmetic: which rows have elements, which are visible, where the row scrolls
// to, and the scrollbar's thumb. Offsets are the viewport's content x: 0 at the start of the row,
// negative when scrolled towards its end.
#include <cstdint>

namespace vantrel::ui::filmstrip {

inline constexpr double pitch = 92;
inline constexpr double strip_height = 76;
inline constexpr double min_thumb = 24;

struct RowWindow {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

class FilmstripGeometry {
public:
    FilmstripGeometry(std::int32_t rows, double viewport_width) : rows_(rows < 0 ? 0 : rows), width_(viewport_width) {}

    double content_width() const { return rows_ * pitch; }
    // The offsets a row can take: [lowest, 0].
    double lowest_offset() const;
    double clamped(double offset) const;

    // Rows with an element: one row before the view and up to three past its width.
    RowWindow realized(double offset) const;
    // The first row at least partly visible and the row after the last one.
    std::int32_t first_visible(double offset) const;
    std::int32_t visible_end(double offset) const;

    // The offset after a wheel or drag of `distance` (positive towards the start).
    double scroll_by(double offset, double distance) const { return clamped(offset + distance); }
    // The offset that centres row `current` (the start of the row for -1).
    double show_current(std::int32_t current) const;

    // The row under a click at `index` among the realized elements, from the offset at the time.
    std::int32_t row_at(double offset, std::int32_t index) const;

    // Scrollbar.
    double thumb_width() const;
    double thumb_x(double offset) const;
    // Where inside the thumb a press at `pointer` holds it: on the thumb, where it was pressed;
    // elsewhere, its middle.
    double grab_offset(double offset, double pointer) const;
    // The offset that puts the thumb's left end at `position`, pinned at both ends.
    double move_thumb(double position) const;

private:
    std::int32_t rows_;
    double width_;
};

// A whole number within the 32-bit signed range.
std::int32_t saturate(double value);

}  // namespace vantrel::ui::filmstrip
