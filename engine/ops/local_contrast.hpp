#pragma once
// The low-resolution analyses of a stage's input: a blurred log2 luminance for local contrast
// (clarity) and the dark channel with the airlight for dehaze. A stage may adopt another stage's
// analysis instead of computing its own; an adopted base never computes again.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/ops/analysis.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::ops {

inline constexpr std::uint32_t kAnalysisTarget = 1024;

struct AnalysisDispatch {
    gpu::BindGroup group;
    std::uint32_t workgroups[2] = {0, 0};
};

// "local_contrast_a": red = Gaussian-blurred mean of log2 luminance (at least −16).
class LocalContrastBase {
public:
    LocalContrastBase(const GpuContext& context, const buffer::InputBuffer& input);

    void encode(const GpuContext& context);
    void adopt_shared(const LocalContrastBase& other);
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    gpu::Texture texture;
    gpu::TextureView view;
    float step = 1.0f;
    std::array<std::uint32_t, 3> low{1, 1, 1};
    bool shared = false;

private:
    // Made at the first analysis: most renders never ask for one.
    gpu::BindGroupLayout layout_;
    gpu::ComputePipeline downsample_;
    gpu::ComputePipeline blur_;
    std::vector<AnalysisDispatch> tile_groups_;
    std::array<gpu::BindGroup, 2> blur_groups_;
};

inline void debug(vantrel_core::edit::DebugOut& out, const LocalContrastBase& base) { base.debug(out); }

// "haze_a": red = dark channel (eroded, dilated, blurred), green = block log2 luminance, blue =
// block mean of the brightest channel; "haze_airlight": [densest dark value, airlight] as f32 bits.
class HazeBase {
public:
    HazeBase(const GpuContext& context, const buffer::InputBuffer& input);

    void encode(const GpuContext& context);
    void adopt_shared(const HazeBase& other);

    gpu::TextureView view;
    gpu::Buffer airlight;
    float step = 1.0f;
    std::array<std::uint32_t, 3> low{1, 1, 1};
    bool shared = false;

private:
    // Made at the first analysis, like the local contrast's.
    gpu::BindGroupLayout layout_;
    gpu::ComputePipeline downsample_, erode_, pick_airlight_, dilate_, blur_;
    std::vector<AnalysisDispatch> tile_groups_;
    std::array<gpu::BindGroup, 6> passes_;
    gpu::Texture texture_a_, texture_b_;
};

}  // namespace irisel::ops
