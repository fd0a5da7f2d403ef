/*
 * Brings a decoded image to four interleaved channels. A caller asks is_sixteen_bit first, since
 * rgba16_pixels reads its samples as 16-bit whatever the layout says.
 */
#include "core/photo/rgba_pixels.hpp"

namespace vantrel_core::photo {

bool is_sixteen_bit(image::Layout layout) {
    using image::Layout;
    return layout == Layout::Grey16 || layout == Layout::GreyAlpha16 || layout == Layout::Rgb16 || layout == Layout::Rgba16;
}

irisel::RgbaImage16 rgba16_pixels(const image::Image& img) {
    const auto& in = img.as<std::uint16_t>();
    if (img.layout == image::Layout::Rgba16) return irisel::RgbaImage16(img.width, img.height, in);
    const std::size_t channels = image::channels(img.layout);
    // One or two channels are grey, the rest colour: a GreyAlpha16 pixel {g, a} becomes {g, g, g,
    // a}, and an Rgb16 pixel {r, g, b} becomes {r, g, b, 65535}.
    const bool grey = channels <= 2;
    const bool alpha = channels == 2 || channels == 4;
    irisel::RgbaImage16 out(img.width, img.height);
    const std::size_t pixels = std::size_t{img.width} * img.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint16_t* p = in.data() + i * channels;
        std::uint16_t* q = out.samples.data() + i * 4;
        q[0] = p[0];
        q[1] = grey ? p[0] : p[1];
        q[2] = grey ? p[0] : p[2];
        q[3] = alpha ? p[channels - 1] : 65535;
    }
    return out;
}

irisel::RgbaImage8 rgba8_pixels(image::Image img) {
    // Pixels that are already RGBA are moved through without a conversion.
    image::Image rgba = img.layout == image::Layout::Rgba8 ? std::move(img) : image::to_rgba8(img);
    return irisel::RgbaImage8(rgba.width, rgba.height, std::move(rgba.as<std::uint8_t>()));
}

}  // namespace vantrel_core::photo
