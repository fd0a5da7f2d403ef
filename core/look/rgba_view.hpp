#pragma once
// A read-only view of an 8-bit RGBA rendering (R, G, B, A per pixel, rows from the top), as the
// automatic adjustments and the heal search read it.
#include "records/image/image.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel_core::look {

struct RgbaView {
    std::span<const std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // Holds every pixel it claims: a view whose bytes fall short reads as empty.
    bool complete() const {
        return static_cast<std::uint64_t>(width) * height * 4 <= bytes.size();
    }
    std::size_t pixel_count() const {
        return complete() ? static_cast<std::size_t>(width) * height : 0;
    }
    const std::uint8_t* pixel(std::size_t index) const { return bytes.data() + index * 4; }
    const std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) const {
        return pixel(static_cast<std::size_t>(y) * width + x);
    }

    // None unless the image is 8-bit RGBA.
    static std::optional<RgbaView> of(const image::Image& image) {
        if (image.layout != image::Layout::Rgba8) return std::nullopt;
        const auto& samples = image.as<std::uint8_t>();
        return RgbaView{samples, image.width, image.height};
    }
};

}  // namespace vantrel_core::look
