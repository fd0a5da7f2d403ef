#pragma once
// Where the bright photo sits on the canvas of a screenshot: its extent along one row and one
// column through the canvas, from the first to the last photo pixel.
#include <QColor>
#include <QImage>

#include <cstdlib>

namespace vantrel::tests {

struct Extent {
    int left = -1, right = -1, top = -1, bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Extent&) const = default;
    // Within two pixels on every side.
    bool near(const Extent& o) const {
        return std::abs(left - o.left) <= 2 && std::abs(right - o.right) <= 2 && std::abs(top - o.top) <= 2 &&
               std::abs(bottom - o.bottom) <= 2;
    }
};

inline bool is_photo(const QImage& shot, int x, int y) {
    const QColor c(shot.pixel(x, y));
    // The filmstrip's border under the canvas is no part of the photo.
    const bool strip_border =
        std::abs(c.red() - 0x3a) < 8 && std::abs(c.green() - 0x3a) < 8 && std::abs(c.blue() - 0x33) < 8;
    return c.red() + c.green() + c.blue() > 120 && !strip_border;
}

// Along row `y` from x 20 to `x_end` and along column `x` from y 60 to `y_end`.
inline Extent photo_extent(const QImage& shot, int x, int y, int x_end, int y_end) {
    Extent e;
    for (int i = 20; i < x_end; ++i)
        if (is_photo(shot, i, y)) {
            if (e.left < 0) e.left = i;
            e.right = i;
        }
    for (int j = 60; j < y_end; ++j)
        if (is_photo(shot, x, j)) {
            if (e.top < 0) e.top = j;
            e.bottom = j;
        }
    return e;
}

}  // namespace vantrel::tests
