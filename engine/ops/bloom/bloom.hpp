#pragma once
// The "Bloom" stage: the bright parts of the image, averaged onto the analysis grid, blurred by a
// narrow Gaussian and again by one three times as wide; a fixed mix of both glows is added to
// every pixel. The glow is an analysis another bloom stage may adopt.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/edit/effects.hpp"
#include "engine/context.hpp"
#include "engine/ops/analysis.hpp"
#include "engine/pipeline/image.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::ops::bloom {

// Uniform of the bright pass and the blurs (48 bytes).
struct Pass {
    AnalysisTile tile;
    float sigma = 0.0f;
    float threshold = 0.0f;
    float knee[2] = {0.0f, 0.0f};
};
static_assert(sizeof(Pass) == 48);

// Uniform of one output tile's composite (16 bytes).
struct Composite {
    std::uint32_t origin[2] = {0, 0};
    float scale = 1.0f;
    float strength = 0.0f;
};
static_assert(sizeof(Composite) == 16);

struct Mapping {
    float threshold = 0.0f;
    float knee[2] = {0.0f, 0.0f};
    float sigma_narrow = 0.0f;
    float sigma_wide = 0.0f;
    float strength = 0.0f;
};
// From the parameters and the grid's full-resolution size and scale.
Mapping map_parameters(const vantrel_core::edit::BloomParameters& parameters, std::array<std::uint32_t, 2> full_size,
                       std::uint32_t full_scale);

class Bloom {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = vantrel_core::edit::BloomParameters;
    static constexpr std::string_view name = "Bloom";
    static constexpr std::uint32_t kTarget = 800;

    Bloom(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);
    void adopt_shared(const GpuContext& context, const Bloom& other);
    void share_analysis(const GpuContext& context, Bloom& other) { adopt_shared(context, other); }

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p) { return p.amount <= 0.0f; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters&) const { return 0.0f; }

    const AnalysisGrid& grid() const { return grid_; }
    bool shared() const { return shared_; }

private:
    struct Tile {
        gpu::BindGroup bright_pass;
        gpu::BindGroup composite;
        gpu::TextureView input, output;
        std::array<std::uint32_t, 2> origin{0, 0};
        std::array<std::uint32_t, 2> size{0, 0};
    };

    gpu::BindGroup composite_group(const GpuContext& context, std::size_t i) const;

    gpu::ComputePipeline bright_pass_, blur_, composite_;
    gpu::Buffer pass_params_;
    std::vector<Tile> tiles_;
    std::array<gpu::BindGroup, 4> blur_groups_;
    gpu::BindGroupLayout composite_layout_;
    gpu::Buffer composite_params_;
    std::array<gpu::TextureView, 2> glow_;
    gpu::Sampler sampler_;
    bool shared_ = false;
    AnalysisGrid grid_;
    std::array<gpu::Texture, 4> textures_;
};

}  // namespace irisel::ops::bloom
