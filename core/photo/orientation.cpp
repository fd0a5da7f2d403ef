/*
 * Rebuilds an image's samples in display order: each output pixel looks up the source pixel it
 * shows, so a turned or mirrored copy is filled row by row and then replaces the old samples.
 */
#include "core/photo/orientation.hpp"

#include <utility>

namespace vantrel_core::photo {
namespace {

// Output pixel (x, y) shows source pixel source(x, y).
template <class T>
std::vector<T> remap(const std::vector<T>& in, std::uint32_t w, std::uint32_t h, std::size_t channels,
                     std::uint32_t code, std::uint32_t out_w, std::uint32_t out_h) {
    // Reordering keeps the sample count; the input must hold w * h * channels samples.
    std::vector<T> out(in.size());
    for (std::uint32_t y = 0; y < out_h; ++y)
        for (std::uint32_t x = 0; x < out_w; ++x) {
            std::uint32_t sx = x, sy = y;
            switch (code) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                // With w = 3 and h = 2 the output is 2 wide, and its pixel (0, 0) shows source (0,
                // 1): the bottom-left corner moves to the top left.
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
                default: break;
            }
            const std::size_t from = (std::size_t{sy} * w + sx) * channels;
            const std::size_t to = (std::size_t{y} * out_w + x) * channels;
            for (std::size_t c = 0; c < channels; ++c) out[to + c] = in[from + c];
        }
    return out;
}

}  // namespace

image::Image apply_orientation(image::Image img, std::uint32_t code) {
    if (code < 2 || code > 8) return img;
    const bool turned = code >= 5;
    const std::uint32_t out_w = turned ? img.height : img.width;
    const std::uint32_t out_h = turned ? img.width : img.height;
    const std::size_t channels = image::channels(img.layout);
    // Must run before width and height change below, since remap indexes the source by its old
    // size.
    img.samples = std::visit(
        [&](const auto& samples) -> image::Samples { return remap(samples, img.width, img.height, channels, code, out_w, out_h); },
        img.samples);
    img.width = out_w;
    img.height = out_h;
    return img;
}

}  // namespace vantrel_core::photo
