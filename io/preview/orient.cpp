/*
 * Turns an image upright from its EXIF orientation by filling each output pixel from the source
 * pixel it shows; a value of 1 or outside 1 to 8 hands the image back in its own layout.
 */
#include "io/preview/decode.hpp"

#include <cstring>
#include <utility>

namespace vantrel_io::preview {

using vantrel_core::image::Image;

Image orient(Image image, std::uint16_t orientation) {
    if (orientation < 2 || orientation > 8) return image;
    // The copy below moves four bytes a pixel, so other layouts become RGBA first.
    if (image.layout != vantrel_core::image::Layout::Rgba8) image = vantrel_core::image::to_rgba8(image);
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    const bool swaps = orientation >= 5;
    const std::uint32_t ow = swaps ? h : w;
    const std::uint32_t oh = swaps ? w : h;
    const auto& src = image.as<std::uint8_t>();
    std::vector<std::uint8_t> out(src.size());
    // The source pixel shown at (x, y) of the upright image.
    const auto source_of = [&](std::uint32_t x, std::uint32_t y) -> std::pair<std::uint32_t, std::uint32_t> {
        switch (orientation) {
            case 2: return {w - 1 - x, y};
            case 3: return {w - 1 - x, h - 1 - y};
            case 4: return {x, h - 1 - y};
            case 5: return {y, x};
            // With w = 4 and h = 2 the output is 2 by 4, and its (0, 0) comes from (0, 1), the
            // source's bottom left corner.
            case 6: return {y, h - 1 - x};
            case 7: return {w - 1 - y, h - 1 - x};
            default: return {w - 1 - y, x};  // 8
        }
    };
    for (std::uint32_t y = 0; y < oh; ++y)
        for (std::uint32_t x = 0; x < ow; ++x) {
            const auto [sx, sy] = source_of(x, y);
            std::memcpy(out.data() + (std::size_t{y} * ow + x) * 4, src.data() + (std::size_t{sy} * w + sx) * 4, 4);
        }
    return Image::rgba8(ow, oh, std::move(out));
}

}  // namespace vantrel_io::preview
