/*
 * Copies one layer of a mask canvas from the GPU into two plain float arrays, so that tests can
 * look at single texels, sum up coverage or compare whole layers. The fixture does the copy and
 * the unpacking, and the struct holds the result without any tie to the device.
 */
#pragma once
// Reading one layer of a mask canvas back: the painted value and the coverage of every texel.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/half.hpp"
#include "engine/gpu_fixture.hpp"
#include "engine/shaders/mask_canvas.hpp"

namespace irisel::testing {

struct CanvasTexels {
    std::uint32_t width = 0, height = 0;
    // Both run row by row with width · height entries, and the same index means the same texel.
    std::vector<float> value, coverage;

    float coverage_at(std::uint32_t x, std::uint32_t y) const { return coverage[std::size_t{y} * width + x]; }
    float total_coverage() const {
        float sum = 0;
        for (float c : coverage) sum += c;
        return sum;
    }
    // Floats are compared exactly, so two layers count as equal only if every texel matches.
    bool operator==(const CanvasTexels&) const = default;
};

class CanvasTest : public GpuTest {
protected:
    static CanvasTexels read_canvas_layer(const shaders::MaskCanvas& canvas, std::uint32_t layer) {
        const auto w = canvas.texture.width(), h = canvas.texture.height();
        // Buffer rows must be multiples of 256 bytes: 100 texels take 400 bytes and are rounded up
        // to 512.
        const std::uint32_t row = (w * 4 + 255) / 256 * 256;
        auto buffer = device().create_buffer({"canvas_layer_read", std::uint64_t{row} * h,
                                              gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
        auto encoder = device().create_command_encoder("canvas_layer_read");
        encoder.copy_texture_to_buffer({canvas.texture, 0, {0, 0, layer}}, buffer, {0, row, h}, {w, h, 1});
        queue().submit(encoder.finish());
        const auto bytes = read_buffer(buffer);
        CanvasTexels out{w, h, {}, {}};
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint16_t half[2];
                // A texel is two half floats, value first and coverage second. Stepping by the
                // padded row but reading only w texels of it skips the padding.
                std::memcpy(half, bytes.data() + std::size_t{y} * row + x * 4, 4);
                out.value.push_back(base::half_to_float(half[0]));
                out.coverage.push_back(base::half_to_float(half[1]));
            }
        return out;
    }
};

}  // namespace irisel::testing
