#pragma once
// The "Noise reduction" stage: luminance noise by non-local means on sqrt(Y) at full resolution,
// colour noise by smoothing the chroma (R / Y, B / Y) at a quarter of the resolution with passes
// that give way at luminance and colour edges. The smoothed chroma is an analysis another noise
// stage may adopt.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/edit/effects.hpp"
#include "engine/context.hpp"
#include "engine/ops/analysis.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/pipeline/image.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::ops::noise {

// Uniform of the chroma passes (48 bytes).
struct ChromaPass {
    AnalysisTile tile;
    std::int32_t spacing = 1;
    std::uint32_t unused = 0;
    float guide_sigma = 0.0f;
    float chroma_sigma = 0.0f;
};
static_assert(sizeof(ChromaPass) == 48);

// Uniform of one output tile (64 bytes).
struct Apply {
    float bounds[4] = {0, 0, 0, 0};
    std::int32_t origin[2] = {0, 0};
    std::int32_t index[2] = {0, 0};
    float tile_size = 0.0f;
    float strength = 0.0f;
    float keep_detail = 0.0f;
    float color = 0.0f;
    float step = 1.0f;
    std::int32_t columns = 0;
    std::int32_t interior_end[2] = {1, 1};
};
static_assert(sizeof(Apply) == 64);

// What an encode derives from the parameters.
struct Mapping {
    bool chroma = false;  // the chroma analysis runs
    std::uint32_t passes = 0;
    float guide_sigma = 0.0f;
    float chroma_sigma = 0.0f;
    float strength = 0.0f;
    float keep_detail = 0.0f;
    float color = 0.0f;
};
Mapping map_parameters(const vantrel_core::edit::NoiseParameters& parameters, float resolution_scale);

struct ApplyTile {
    gpu::BindGroup group;
    gpu::TextureView output;
    std::array<std::uint32_t, 2> origin{0, 0};
    std::array<std::uint32_t, 2> index{0, 0};
    std::array<std::uint32_t, 2> size{0, 0};
    std::array<std::uint32_t, 2> groups{0, 0};        // apply workgroups with luminance over the tile
    std::array<std::uint32_t, 2> interior_end{1, 1};  // the interior workgroups are [1, end)
};

// Which workgroups of a tile an apply dispatch covers (see noise_apply.glsl).
enum class ApplyGroups { all, interior, ring };
// How the apply pass reads the smoothed chroma, if at all.
enum class ApplyChroma { off, per_pixel, per_column };

struct ApplyBindings {
    gpu::BindGroupLayout layout;
    gpu::Buffer params;
    NeighbourTiles neighbours;
    gpu::TextureView chroma;
    gpu::Sampler sampler;
};

class NoiseReduction {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = vantrel_core::edit::NoiseParameters;
    static constexpr std::string_view name = "Noise reduction";

    NoiseReduction(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);
    void adopt_shared(const GpuContext& context, const NoiseReduction& other);
    void share_analysis(const GpuContext& context, NoiseReduction& other) { adopt_shared(context, other); }

    static gpu::BindGroup apply_bind_group(const ApplyBindings& bindings, const gpu::Device& device,
                                           const gpu::TextureView& output, std::uint32_t ix, std::uint32_t iy,
                                           std::size_t slot);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p) { return p.luminance <= 0.0f && p.color <= 0.0f; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters&) const { return 4.0f; }

    const AnalysisGrid& grid() const { return grid_; }
    bool shared() const { return shared_; }

private:
    struct Dispatch {
        gpu::BindGroup group;
        std::uint32_t workgroups[2] = {0, 0};
    };

    static constexpr std::int64_t kHalo = 3;  // the luminance search's reach in pixels
    // Pixels an apply workgroup with luminance covers (16 x 16 without).
    static constexpr std::uint32_t kApplyGroup[2] = {16, 32};

    const gpu::ComputePipeline& apply_pipeline(const GpuContext& context, bool luminance, ApplyChroma chroma,
                                               ApplyGroups groups);

    gpu::ComputePipeline downsample_, smooth_;
    std::array<gpu::ComputePipeline, 18> apply_;
    gpu::Buffer chroma_params_;
    std::vector<Dispatch> downsample_groups_;
    std::array<gpu::BindGroup, 5> odd_smooth_groups_;
    std::array<gpu::BindGroup, 4> even_smooth_groups_;
    ApplyBindings apply_bindings_;
    std::vector<ApplyTile> tiles_;
    AnalysisGrid grid_;
    std::array<std::uint32_t, 4> bounds_{0, 0, 0, 0};
    std::uint32_t tile_size_ = 0;
    float resolution_scale_ = 1.0f;
    bool shared_ = false;
    std::array<gpu::Texture, 3> textures_;
};

}  // namespace irisel::ops::noise
