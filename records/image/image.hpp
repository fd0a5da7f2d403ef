#pragma once
// Decoded images on the CPU: a width, a height and interleaved samples, rows top to bottom,
// in one of the usual layouts of 8-bit, 16-bit and float samples.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace vantrel_core::image {

enum class Layout : std::uint8_t {
    Grey8,
    GreyAlpha8,
    Rgb8,
    Rgba8,
    Grey16,
    GreyAlpha16,
    Rgb16,
    Rgba16,
    RgbF32,
    RgbaF32,
};

std::size_t channels(Layout layout);

using Samples = std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>, std::vector<float>>;

// The samples always hold width × height × channels values of the layout's sample type.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Layout layout = Layout::Rgba8;
    Samples samples = std::vector<std::uint8_t>{};

    // A zero-filled image.
    static Image blank(std::uint32_t width, std::uint32_t height, Layout layout);
    static Image rgba8(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> samples);
    static Image rgba16(std::uint32_t width, std::uint32_t height, std::vector<std::uint16_t> samples);

    template <class T>
    const std::vector<T>& as() const { return std::get<std::vector<T>>(samples); }
    template <class T>
    std::vector<T>& as() { return std::get<std::vector<T>>(samples); }

    bool operator==(const Image&) const = default;
};

// The sub-rectangle from (x, y) of width × height pixels, cut at the image's edges: the start
// is limited to the image and the size to what remains from it (possibly 0). Same layout.
Image sub_image(const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

// Any layout as 8-bit RGBA: grey spread to the three colours, missing alpha opaque, 16-bit
// samples scaled with rounding, floats clamped to 0..1 and scaled with rounding.
Image to_rgba8(const Image& image);

}  // namespace vantrel_core::image
