/*
 * Allocates, crops and converts decoded images. The layout fixes both the sample type and the
 * channel count, and the vector held in the variant has to match it: blank picks the vector from
 * the layout, while cropping and conversion visit whichever vector is held and take only the
 * channel count from the layout. Cropping and conversion return a new image and leave their input
 * as it was.
 */
#include "records/image/image.hpp"

#include "base/huge_pages.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_core::image {
namespace {

enum class Sample { U8, U16, F32 };

Sample sample_of(Layout layout) {
    switch (layout) {
    case Layout::Grey8:
    case Layout::GreyAlpha8:
    case Layout::Rgb8:
    case Layout::Rgba8: return Sample::U8;
    case Layout::Grey16:
    case Layout::GreyAlpha16:
    case Layout::Rgb16:
    case Layout::Rgba16: return Sample::U16;
    // RgbF32 and RgbaF32 land here; so would a new layout, until it gets a case.
    default: return Sample::F32;
    }
}

std::uint8_t to8(std::uint8_t v) { return v; }
// Adding 32767, half the divisor, rounds to nearest: 128 gives 65407 / 65535 = 0, and 129 gives
// 65662 / 65535 = 1. The largest sum, 16744192, fits 32 bits.
std::uint8_t to8(std::uint16_t v) { return static_cast<std::uint8_t>((std::uint32_t{v} * 255 + 32767) / 65535); }
std::uint8_t to8(float v) {
    // Written as a negation so that NaN, which fails every ordered comparison, becomes 0 and never
    // reaches lround.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

template <class T>
void convert(const std::vector<T>& in, std::size_t n, std::vector<std::uint8_t>& out, std::size_t pixels) {
    for (std::size_t p = 0; p < pixels; ++p) {
        const T* s = in.data() + p * n;
        std::uint8_t* d = out.data() + p * 4;
        if (n <= 2) {
            d[0] = d[1] = d[2] = to8(s[0]);
            d[3] = n == 2 ? to8(s[1]) : 255;
        } else {
            d[0] = to8(s[0]);
            d[1] = to8(s[1]);
            d[2] = to8(s[2]);
            d[3] = n == 4 ? to8(s[3]) : 255;
        }
    }
}

template <class T>
std::vector<T> copy_rect(const std::vector<T>& in, std::size_t n, std::uint32_t stride_px, std::uint32_t x,
                         std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    std::vector<T> out(std::size_t{w} * h * n);
    for (std::uint32_t row = 0; row < h; ++row) {
        // Widening y before the multiplication keeps the offset from wrapping at 32 bits on large
        // images.
        const T* from = in.data() + ((std::size_t{y} + row) * stride_px + x) * n;
        std::copy(from, from + std::size_t{w} * n, out.data() + std::size_t{row} * w * n);
    }
    return out;
}

}  // namespace

std::size_t channels(Layout layout) {
    switch (layout) {
    case Layout::Grey8:
    case Layout::Grey16: return 1;
    case Layout::GreyAlpha8:
    case Layout::GreyAlpha16: return 2;
    case Layout::Rgb8:
    case Layout::Rgb16:
    case Layout::RgbF32: return 3;
    default: return 4;
    }
}

Image Image::blank(std::uint32_t width, std::uint32_t height, Layout layout) {
    const std::size_t count = std::size_t{width} * height * channels(layout);
    Image out{width, height, layout, {}};
    switch (sample_of(layout)) {
    case Sample::U8: out.samples = base::zeroed_on_huge_pages<std::uint8_t>(count); break;
    case Sample::U16: out.samples = base::zeroed_on_huge_pages<std::uint16_t>(count); break;
    case Sample::F32: out.samples = base::zeroed_on_huge_pages<float>(count); break;
    }
    return out;
}

Image Image::rgba8(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> samples) {
    return Image{width, height, Layout::Rgba8, std::move(samples)};
}

Image Image::rgba16(std::uint32_t width, std::uint32_t height, std::vector<std::uint16_t> samples) {
    return Image{width, height, Layout::Rgba16, std::move(samples)};
}

Image sub_image(const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    // The start is limited first, so the subtractions below can't wrap: for an image width of 100,
    // x = 120 becomes 100 and leaves a width of 0.
    x = std::min(x, image.width);
    y = std::min(y, image.height);
    width = std::min(width, image.width - x);
    height = std::min(height, image.height - y);
    const std::size_t n = channels(image.layout);
    Image out{width, height, image.layout, {}};
    // The result's variant starts as an empty byte vector; assigning the copy switches it to the
    // input's sample type.
    std::visit([&](const auto& in) { out.samples = copy_rect(in, n, image.width, x, y, width, height); }, image.samples);
    return out;
}

Image to_rgba8(const Image& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    if (image.layout == Layout::Rgba8) return image;
    std::vector<std::uint8_t> out(pixels * 4);
    const std::size_t n = channels(image.layout);
    std::visit([&](const auto& in) { convert(in, n, out, pixels); }, image.samples);
    return Image::rgba8(image.width, image.height, std::move(out));
}

}  // namespace vantrel_core::image
