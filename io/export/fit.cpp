/*
 * Brings a photo to its export size in place and sharpens it with one of three fixed masks.
 * fit_to_size treats a long edge by scaling down only, and an exact frame by scaling to cover it
 * and cropping the middle. Its answer tells the caller whether pixels were resampled;
 * sharpen_for_output makes no such check itself.
 */
#include "io/export/fit.hpp"

#include "io/export/resample.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_io::export_ {
namespace {

using namespace vantrel_core::options;

// Rounds to a side of at least 1. NaN becomes 0 first, because casting it to an integer is
// undefined.
std::uint32_t to_side(double v) {
    const double r = std::round(v);
    const double clamped = std::isnan(r) ? 0.0 : std::clamp(r, 0.0, 4294967295.0);
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(clamped), 1);
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> long_edge_size(std::uint32_t w, std::uint32_t h,
                                                                      std::uint32_t length) {
    if (length == 0 || std::max(w, h) <= length) return std::nullopt;
    // 6000 × 4000 with length 1500 gives 0.25 and so 1500 × 1000; for 10000 × 2 with length 1000
    // the short side, 0.2, is lifted to 1.
    const double s = double(length) / double(std::max(w, h));
    return std::pair{to_side(w * s), to_side(h * s)};
}

bool fit_to_size(Image& image, const ExportSize& size) {
    const std::uint32_t w = image.width, h = image.height;
    if (const auto* edge = std::get_if<ExportSize::LongEdge>(&size.value)) {
        const auto target = long_edge_size(w, h, edge->pixels);
        if (!target) return false;
        image = resize_lanczos3(image, target->first, target->second);
        return true;
    }
    if (const auto* exact = std::get_if<ExportSize::Exact>(&size.value)) {
        const std::uint32_t W = std::max(exact->width, 1u), H = std::max(exact->height, 1u);
        if (W == w && H == h) return false;
        if (w == 0 || h == 0) {
            image = Image::blank(W, H, image.layout);
            return false;
        }
        // The larger ratio covers the frame both ways: 4000 × 3000 into 1000 × 1000 takes 1/3, not
        // 1/4, giving 1333 × 1000 and a crop from x = 166.
        const double scale = std::max(double(W) / w, double(H) / h);
        const std::uint32_t sw = to_side(w * scale), sh = to_side(h * scale);
        Image scaled = resize_lanczos3(image, sw, sh);
        // The test keeps the unsigned difference from wrapping.
        const std::uint32_t x = sw > W ? (sw - W) / 2 : 0;
        const std::uint32_t y = sh > H ? (sh - H) / 2 : 0;
        image = vantrel_core::image::sub_image(scaled, x, y, W, H);
        return true;
    }
    return false;
}

void sharpen_for_output(Image& image, ExportSharpening sharpening) {
    switch (sharpening) {
        case ExportSharpening::Off: return;
        case ExportSharpening::Low: unsharp_mask(image, 0.5f, 2.0f); return;
        case ExportSharpening::Standard: unsharp_mask(image, 0.7f, 2.0f); return;
        case ExportSharpening::High: unsharp_mask(image, 1.0f, 1.0f); return;
    }
}

}  // namespace vantrel_io::export_
