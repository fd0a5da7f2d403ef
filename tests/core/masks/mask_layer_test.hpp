/*
 * Gives GPU tests a base class that copies one canvas layer through a buffer into tightly packed
 * half-float values.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/shaders/mask_canvas.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace irisel::testing {

// A GPU test that reads a mask canvas's layers back.
class MaskLayerTest : public GpuTest {
protected:
    // rg16float texels of one layer, row by row.
    static std::vector<std::uint16_t> read_layer(const shaders::MaskCanvas& canvas, std::uint32_t layer) {
        const auto w = canvas.texture.width(), h = canvas.texture.height();
        // Buffer rows in a texture copy must start at multiples of 256 bytes: a width of 96 needs
        // 384 and takes 512.
        const std::uint32_t row = (w * 4 + 255) / 256 * 256;
        auto buffer = device().create_buffer(
            {"mask_layer_read", std::uint64_t{row} * h, gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
        auto encoder = device().create_command_encoder("mask_layer_read");
        encoder.copy_texture_to_buffer({canvas.texture, 0, {0, 0, layer}}, buffer, {0, row, h}, {w, h, 1});
        queue().submit(encoder.finish());
        const auto bytes = read_buffer(buffer);
        // Two values per texel, so texel (x, y) starts at (y * w + x) * 2 once the row padding is
        // dropped.
        std::vector<std::uint16_t> out(std::size_t{w} * h * 2);
        for (std::uint32_t y = 0; y < h; ++y)
            std::memcpy(&out[std::size_t{y} * w * 2], bytes.data() + std::size_t{y} * row, std::size_t{w} * 4);
        return out;
    }
};

}  // namespace irisel::testing
