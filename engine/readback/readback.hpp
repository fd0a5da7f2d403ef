#pragma once
// Bringing textures back to the CPU: a copy into a mappable buffer with 256-byte aligned rows,
// unpadded on the CPU.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/image.hpp"

namespace irisel::readback {

struct TextureBytes {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytes_per_pixel = 0;
    std::vector<std::byte> bytes;  // rows of width × bytes_per_pixel, no padding
};

// The padded row size of a read-back: the unpadded size rounded up to a multiple of 256.
std::uint64_t padded_row_size(std::uint64_t unpadded);

// Copies the whole texture (which needs the copy-source usage) and waits for the GPU; nothing
// when the mapping failed.
std::optional<TextureBytes> copy_texture_bytes(const GpuContext& context, const gpu::Texture& texture);

// An rgba8unorm texture as an 8-bit RGBA image; nothing when the mapping failed.
std::optional<RgbaImage8> copy_texture_to_buffer(const GpuContext& context, const gpu::Texture& texture);

}  // namespace irisel::readback
