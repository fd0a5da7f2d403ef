#pragma once
// The "Lens corrections" stage: one pass over the tiled image that corrects perspective,
// distortion, lateral chromatic aberration and vignetting. An output tile reads its own input tile
// and the eight around it.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/context.hpp"
#include "engine/ops/lens/framing.hpp"
#include "engine/ops/lens/lens_parameters.hpp"
#include "engine/pipeline/image.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::ops::lens {

inline constexpr std::size_t kMaxKnots = 16;

// The shader's uniform (416 bytes).
struct LensParams {
    float image_size[2] = {0, 0};
    float tile_size = 0.0f;
    std::uint32_t knot_count = 1;
    float half_diagonal = 1.0f;
    std::uint32_t has_perspective = 0;
    float _pad1 = 0.0f, _pad2 = 0.0f;
    float bounds[4] = {0, 0, 0, 0};
    float knots[kMaxKnots][4] = {};
    float gains[4][4] = {};
    float perspective[3][4] = {};
};
static_assert(sizeof(LensParams) == 416);

// The uniform for an image of (width, height), input bounds (x0, y0, x1, y1) and tile size.
LensParams lens_params(const LensParameters& parameters, std::array<std::uint32_t, 2> image_size,
                       const std::array<float, 4>& bounds, std::uint32_t tile_size);
// The stage's workgroups cover 16 × 16 pixels.
inline constexpr std::uint32_t kLensGroup = 16;

// Whether every pixel of the workgroup (gx, gy) of an output tile at `origin` of `size` samples
// inside the input tile at its place (`own` pixels), a pixel away from its edge. Such workgroups
// run a module without the path that reads the neighbouring tiles.
bool samples_inside(const LensParams& u, std::array<std::uint32_t, 2> origin, std::array<std::uint32_t, 2> size,
                    std::array<std::uint32_t, 2> own, std::uint32_t gx, std::uint32_t gy);
// How far the stage reads around an output pixel of a (width, height) image.
float lens_reach(const LensParameters& parameters, std::uint32_t width, std::uint32_t height);

class LensCorrection {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = LensParameters;
    static constexpr std::string_view name = "Lens corrections";

    LensCorrection(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p);
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters& p) const { return lens_reach(p, image_size_[0], image_size_[1]); }

private:
    struct TileBinding {
        gpu::BindGroup group;
        std::array<std::uint32_t, 2> origin{0, 0};
        std::array<std::uint32_t, 2> size{0, 0};
        std::array<std::uint32_t, 2> own{0, 0};  // of the input tile at its place
    };

    std::array<std::uint32_t, 2> image_size_{0, 0};
    std::array<std::uint32_t, 4> bounds_{0, 0, 0, 0};
    std::uint32_t tile_size_ = 0;
    gpu::ComputePipeline pipeline_;
    gpu::ComputePipeline inside_pipeline_;  // for workgroups whose samples stay in their tile
    gpu::Buffer params_;
    gpu::Buffer regions_;
    gpu::Sampler sampler_;
    std::vector<TileBinding> tiles_;
    std::vector<gpu::Buffer> tile_buffers_;
};

}  // namespace irisel::ops::lens
