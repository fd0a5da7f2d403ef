#pragma once
// Blending a straight-alpha RGBA overlay into an exported image, in the image's encoded values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/image.hpp"
#include "engine/output/output_space.hpp"

namespace irisel::overlay {

inline constexpr std::string_view kCompositeTarget = "irisel::overlay::composite";

enum class SampleKind { u8, u16, f32 };

// An exported image buffer: rows of width × channels samples (1 grey, 2 grey and alpha, 3 RGB,
// 4 RGBA) of one kind. The buffer is borrowed.
struct TargetImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t channels = 4;
    SampleKind kind = SampleKind::u8;
    void* samples = nullptr;

    static TargetImage of(RgbaImage8& image) { return {image.width, image.height, 4, SampleKind::u8, image.samples.data()}; }
    static TargetImage of(RgbaImage16& image) { return {image.width, image.height, 4, SampleKind::u16, image.samples.data()}; }
    static TargetImage of(RgbaImageF32& image) { return {image.width, image.height, 4, SampleKind::f32, image.samples.data()}; }
};

namespace composite {

// The overlay's sRGB-encoded colour as the output space encodes it.
void encode_for(OutputSpace space, const float in[3], float out[3]);

void blend(TargetImage target, const RgbaImage8& overlay, std::int64_t x, std::int64_t y, OutputSpace space,
           float opacity);

}  // namespace composite
}  // namespace irisel::overlay
