/*
 * Scales a picture by the tighter side of its area and splits the space left over evenly; a 400 ×
 * 400 picture in 200 × 100 gets scale 0.25 and x = padding + 50.
 */
#include "app/ui/library/thumbnail_fit.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::library {

ThumbnailFit fit_thumbnail(double area_width, double area_height, double padding, double width, double height) {
    const double w = std::max(width, 1.0);
    const double h = std::max(height, 1.0);
    const double across = area_width / w;
    const double down = area_height / h;
    double scale = std::min(across, down);
    // std::min would return a NaN in its first argument, hence the explicit tests.
    if (std::isnan(across)) scale = down;
    else if (std::isnan(down)) scale = across;
    return {scale, padding + (area_width - scale * w) * 0.5, padding + (area_height - scale * h) * 0.5};
}

double wheel_delta(double dx, double dy) { return std::abs(dx) > std::abs(dy) ? dx : dy; }

}  // namespace vantrel::ui::library
