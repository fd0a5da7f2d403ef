#pragma once
// The "Sharpen" stage: an unsharp mask on perceptually encoded luminance, limited to the range of
// each pixel's 3 × 3 neighbourhood and masked where that neighbourhood is flat. The new luminance
// rescales the colour, so hue and saturation stay.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/edit/effects.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/image.hpp"

namespace irisel::ops::sharpen {

// The shader's uniform (112 bytes, one 256-byte slot per output tile).
struct SharpenUniform {
    float bounds[4] = {0, 0, 0, 0};
    std::int32_t origin[2] = {0, 0};
    std::int32_t index[2] = {0, 0};
    float tile_size = 0.0f;
    float gain = 0.0f;
    float overshoot = 0.0f;
    float threshold = 0.0f;
    std::int32_t taps = 1;
    std::int32_t _pad[3] = {0, 0, 0};
    float weights[12] = {};
};
static_assert(sizeof(SharpenUniform) == 112);

// The values an apply writes, from the parameters and the input's resolution scale.
SharpenUniform map_parameters(const vantrel_core::edit::SharpenParameters& parameters, float resolution_scale);

class Sharpen {
public:
    using Parameters = vantrel_core::edit::SharpenParameters;
    static constexpr std::string_view name = "Sharpen";

    Sharpen(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p) { return p.amount <= 0.0f; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters&) const { return 10.0f; }

    float resolution_scale() const { return resolution_scale_; }

private:
    struct TileBinding {
        gpu::BindGroup group;
        std::array<std::int32_t, 2> origin{0, 0};
        std::array<std::int32_t, 2> index{0, 0};
        std::uint32_t width = 0, height = 0;
    };

    gpu::ComputePipeline pipeline_;
    gpu::Buffer params_;
    std::vector<TileBinding> tiles_;
    std::array<std::uint32_t, 4> bounds_{0, 0, 0, 0};
    std::uint32_t tile_size_ = 0;
    float resolution_scale_ = 1.0f;
};

}  // namespace irisel::ops::sharpen
