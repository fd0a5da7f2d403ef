#pragma once
// The "Sharpen" stage: an unsharp mask on perceptually encoded luminance, limited to the range of
// each pixel's 3 × 3 neighbourhood and masked where that neighbourhood is flat. The new luminance
// rescales the colour, so hue and saturation stay.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/edit/effects.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/image.hpp"
#include "records/edit/debug_form.hpp"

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
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = vantrel_core::edit::SharpenParameters;
    static constexpr std::string_view name = "Sharpen";

    Sharpen(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p) { return p.amount <= 0.0f; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters&) const { return 10.0f; }

    float resolution_scale() const { return resolution_scale_; }

    // Blocks of 32 × 32 pixels are dispatched in regions: those whose halo stays inside the output
    // tile's own input tile, and those that read the neighbouring tiles.
    static constexpr std::uint32_t kBlock = 32;
    static constexpr int kMaxTaps = 9;

private:
    struct Region {
        std::uint32_t slot = 0;  // of the region uniform
        std::array<std::uint32_t, 2> blocks{0, 0};
        bool across = false;
    };
    struct TileBinding {
        gpu::BindGroup group;
        std::array<std::int32_t, 2> origin{0, 0};
        std::array<std::int32_t, 2> index{0, 0};
        std::vector<Region> regions;
    };
    struct Pipelines {
        gpu::ComputePipeline inside;
        gpu::ComputePipeline across;
    };

    const Pipelines& pipelines_for(const GpuContext& context, int taps);

    gpu::BindGroupLayout layout_;
    std::array<std::optional<Pipelines>, kMaxTaps + 1> pipelines_;
    gpu::Buffer params_;
    gpu::Buffer regions_;
    std::vector<TileBinding> tiles_;
    std::array<std::uint32_t, 4> bounds_{0, 0, 0, 0};
    std::uint32_t tile_size_ = 0;
    float resolution_scale_ = 1.0f;
};

}  // namespace irisel::ops::sharpen
