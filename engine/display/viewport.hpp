#pragma once
// One drawing target set of a pipeline: two alternating rgba8unorm targets that a compute pass
// fills tile by tile from a tiled working image, through the view and the output transform.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/context.hpp"
#include "engine/display/output_transform.hpp"
#include "engine/display/view.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/pipeline/image.hpp"

namespace irisel::display {

struct TileView {
    float view_origin[2] = {0, 0};
    float tile_origin[2] = {0, 0};
    float tile_size[2] = {0, 0};
    float scale = 1;
    std::uint32_t taps = 0;
    std::uint32_t out_offset[2] = {0, 0};
    std::uint32_t out_size[2] = {0, 0};
    float rotation[2] = {1, 0};
    float pivot[2] = {0, 0};
    std::uint32_t clipping = 0;
    std::uint32_t _pad = 0;
};
static_assert(sizeof(TileView) == 72);

// 0 = the nearest texel; n = n × n bilinear taps.
std::uint32_t taps_for(float scale);

struct ViewportTarget {
    gpu::Texture texture;
    gpu::TextureView view;
    std::vector<std::pair<pipeline::Image, std::vector<gpu::BindGroup>>> groups;
};

class Viewport {
public:
    // A viewport for a source image, with no targets yet; its tile buffers are sized by the
    // source's tile count.
    static Viewport ensure_target(const GpuContext& context, const pipeline::Image& source);

    void bind_source(const GpuContext& context, const pipeline::Image& source);
    // Draws the current source into the next target and returns that target's texture.
    gpu::Texture draw(const GpuContext& context, std::uint32_t width, std::uint32_t height, const View& view,
                      OutputSpace gamut, OutputSpace display, bool clipping);

    std::size_t next_target() const { return next_; }
    const std::vector<ViewportTarget>& targets() const { return targets_; }

private:
    std::vector<gpu::BindGroup> create_bind_groups(const GpuContext& context, const pipeline::Image& source,
                                                   const gpu::TextureView& target) const;

    std::vector<gpu::Buffer> tile_uniforms_;
    std::vector<ViewportTarget> targets_;
    pipeline::Image source_;
    gpu::BindGroupLayout layout_;
    gpu::ComputePipeline pipeline_;
    gpu::Sampler sampler_;
    gpu::Buffer output_;
    std::uint32_t width_ = 0, height_ = 0;
    std::size_t next_ = 0;
};

}  // namespace irisel::display
