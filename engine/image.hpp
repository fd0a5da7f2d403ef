#pragma once
// RGBA image buffers on the CPU: rows from top to bottom, four samples (red, green, blue,
// alpha) per pixel.
#include <cstdint>
#include <vector>

namespace irisel {

template <class T>
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<T> samples;

    RgbaImage() = default;
    RgbaImage(std::uint32_t w, std::uint32_t h) : width(w), height(h), samples(std::size_t{w} * h * 4) {}
    RgbaImage(std::uint32_t w, std::uint32_t h, std::vector<T> s) : width(w), height(h), samples(std::move(s)) {}
};

using RgbaImage8 = RgbaImage<std::uint8_t>;
using RgbaImage16 = RgbaImage<std::uint16_t>;
using RgbaImageF32 = RgbaImage<float>;

}  // namespace irisel
