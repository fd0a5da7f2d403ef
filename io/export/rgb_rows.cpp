/*
 * Unpacks one row at a time from interleaved RGB or RGBA storage into packed RGB, converting the
 * depth where it differs. The channel count is the input step, so a fourth sample is skipped
 * rather than blended in. The row functions check neither the layout nor the row index: callers
 * test encodable first and provide room for width × 3 samples.
 */
#include "io/export/rgb_rows.hpp"

namespace vantrel_io::export_ {

using vantrel_core::image::Layout;

bool encodable(const Image& image) {
    switch (image.layout) {
        case Layout::Rgb8:
        case Layout::Rgba8:
        case Layout::Rgb16:
        case Layout::Rgba16: return true;
        default: return false;
    }
}

void rgb8_row(const Image& image, std::uint32_t y, std::uint8_t* out) {
    const std::size_t c = vantrel_core::image::channels(image.layout);
    // Counted in samples, not bytes; y is widened first so that the product can't wrap at 32 bits.
    const std::size_t start = std::size_t{y} * image.width * c;
    if (image.layout == Layout::Rgb8 || image.layout == Layout::Rgba8) {
        const std::uint8_t* in = image.as<std::uint8_t>().data() + start;
        for (std::uint32_t x = 0; x < image.width; ++x, in += c, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    } else {
        const std::uint16_t* in = image.as<std::uint16_t>().data() + start;
        // Adding half the divisor rounds to nearest: 128 gives 65407 / 65535 = 0, while 129 gives
        // 65662 / 65535 = 1.
        for (std::uint32_t x = 0; x < image.width; ++x, in += c, out += 3)
            for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((in[k] * 255u + 32767u) / 65535u);
    }
}

void rgb16_row(const Image& image, std::uint32_t y, std::uint16_t* out) {
    const std::size_t c = vantrel_core::image::channels(image.layout);
    const std::size_t start = std::size_t{y} * image.width * c;
    if (image.layout == Layout::Rgb16 || image.layout == Layout::Rgba16) {
        const std::uint16_t* in = image.as<std::uint16_t>().data() + start;
        for (std::uint32_t x = 0; x < image.width; ++x, in += c, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    } else {
        const std::uint8_t* in = image.as<std::uint8_t>().data() + start;
        // 255 × 257 = 65535, so full scale stays full scale.
        for (std::uint32_t x = 0; x < image.width; ++x, in += c, out += 3)
            for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint16_t>(in[k] * 257u);
    }
}

}  // namespace vantrel_io::export_
