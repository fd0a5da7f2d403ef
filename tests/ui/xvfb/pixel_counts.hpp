#pragma once
// Finding a colour in a screenshot: how many pixels lie near it and where they lie on average.
#include <QColor>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vantrel::tests {

struct Near {
    int count = 0;
    QPoint centre;
};

// Every `step`-th pixel in both directions of the rows from `top` up to `bottom`, each channel
// closer than `tolerance`.
inline Near near_pixels(const QImage& shot, QColor colour, int step = 2, int tolerance = 24, int top = 0,
                        int bottom = INT_MAX) {
    Near out;
    long sx = 0, sy = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height()); y += step)
        for (int x = 0; x < shot.width(); x += step) {
            const QColor c(shot.pixel(x, y));
            if (std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance &&
                std::abs(c.blue() - colour.blue()) < tolerance) {
                ++out.count;
                sx += x;
                sy += y;
            }
        }
    if (out.count > 0) out.centre = QPoint(static_cast<int>(sx / out.count), static_cast<int>(sy / out.count));
    return out;
}

}  // namespace vantrel::tests
