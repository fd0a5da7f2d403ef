#pragma once
// Bringing textures back to the CPU: a copy into a mappable buffer with 256-byte aligned rows,
// unpadded on the CPU.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/image.hpp"
#include "engine/output/output_space.hpp"

namespace irisel::readback {

struct TextureBytes {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytes_per_pixel = 0;
    std::vector<std::byte> bytes;  // rows of width × bytes_per_pixel, no padding
};

// The padded row size of a read-back: the unpadded size rounded up to a multiple of 256.
std::uint64_t padded_row_size(std::uint64_t unpadded);

// Copies the whole texture (which needs the copy-source usage), waits for the GPU and hands
// each mapped row (width × bytes per pixel, unpadded) to `row` with its index, rows in parallel;
// false when the mapping failed. Callers place rows where they belong, with no copy in between.
bool read_texture_rows(const GpuContext& context, const gpu::Texture& texture,
                       const std::function<void(std::uint32_t y, const std::byte* bytes)>& row);

// Copies the whole texture (which needs the copy-source usage) and waits for the GPU; nothing
// when the mapping failed.
std::optional<TextureBytes> copy_texture_bytes(const GpuContext& context, const gpu::Texture& texture);

// An rgba8unorm texture as an 8-bit RGBA image; nothing when the mapping failed.
std::optional<RgbaImage8> copy_texture_to_buffer(const GpuContext& context, const gpu::Texture& texture);

// A tiled image through the export output transform, tile by tile, stitched into one image of
// the tiles' extent; nothing as soon as one tile fails.
std::optional<RgbaImage8> texture_to_image(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space);
// texture_to_image into RGBA rows the caller holds (at least the extent's size), from the top
// down: rows_done(n), when given, follows each time the first n rows are in place, so that a
// consumer can start on them while the rest is still coming. False when a mapping failed.
bool texture_into(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space,
                  std::span<std::uint8_t> samples, const std::function<void(std::uint32_t rows)>& rows_done);
// The 16-bit twin: float output, each sample round(clamp(v, 0, 1) × 65535), NaN as 0.
std::optional<RgbaImage16> read_texture(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space);
std::uint16_t unit_to_u16(float v);

// The scale and size of an image of width × height fitted into a bound, never enlarged.
struct Fitting {
    float scale = 1.0f;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};
Fitting fit_within(std::uint32_t width, std::uint32_t height, std::uint32_t max_width, std::uint32_t max_height);

}  // namespace irisel::readback
