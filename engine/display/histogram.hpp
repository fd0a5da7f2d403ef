#pragma once
// The live histogram: 256 bins per channel (red, green, blue, luma) counted on the GPU after the
// output transform, smoothed, eased over frames and drawn into a small rgba8unorm texture.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/output/output_space.hpp"
#include "engine/pipeline/image.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::display {

// The counted area in view space (the image turned by angle about its centre); none counts the
// whole image.
struct CropView {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float angle = 0;
    friend bool operator==(const CropView&, const CropView&) = default;
};

struct AccumulateParams {
    std::uint32_t stride = 1;
    std::uint32_t _pad[3] = {0, 0, 0};
    float region[4] = {0, 0, 0, 0};
    float turn[4] = {1, 0, 0, 0};
    utils::Output output;
};
static_assert(sizeof(AccumulateParams) == 144);

struct SmoothParams {
    float ease = 1;
    float _pad[3] = {0, 0, 0};
};
static_assert(sizeof(SmoothParams) == 16);

class Histogram {
public:
    using Clock = std::chrono::steady_clock;

    // Sized for this source: one parameter buffer per tile, about a million sampled pixels.
    Histogram(const GpuContext& context, const pipeline::Image& source, std::uint64_t revision, OutputSpace gamut,
              std::optional<CropView> view);

    // Points the histogram at an image; dirty when the revision changed. Bind groups of earlier
    // sources are kept for when they come back.
    void bind_output(const GpuContext& context, const pipeline::Image& source, std::uint64_t revision);
    void set_view(const GpuContext& context, std::optional<CropView> view);
    void set_gamut(const GpuContext& context, OutputSpace gamut);
    // While values are dragged the histogram counts about a quarter of its usual samples: the
    // same curve's shape at a quarter of the work. Dirty when it changes.
    void set_coarse(const GpuContext& context, bool coarse);
    void write_params(const GpuContext& context);

    // Draws into the next of two targets of width × height and returns it.
    gpu::Texture draw(const GpuContext& context, std::uint32_t width, std::uint32_t height, bool animate,
                      Clock::time_point now = Clock::now());

    std::uint32_t stride() const { return stride_; }
    bool dirty() const { return dirty_; }
    const gpu::Buffer& raw_bins() const { return raw_bins_; }
    const gpu::Buffer& display_bins() const { return display_bins_; }
    float last_ease() const { return last_ease_; }
    // Until then the drawn bins still ease towards the counted ones (270 ms after a change).
    Clock::time_point animation_deadline() const { return hold_; }

private:
    struct Target {
        gpu::Texture texture;
        gpu::BindGroup group;
    };
    std::vector<gpu::BindGroup> make_bind_groups(const GpuContext& context, const pipeline::Image& source) const;

    gpu::Buffer raw_bins_;
    gpu::Buffer display_bins_;
    std::vector<gpu::Buffer> params_;
    gpu::Buffer smooth_params_;
    gpu::BindGroupLayout accumulate_layout_, smooth_layout_, draw_layout_;
    gpu::ComputePipeline accumulate_, smooth_, draw_;
    pipeline::Image source_;
    std::uint64_t revision_ = 0;
    std::vector<gpu::BindGroup> groups_;
    std::vector<std::pair<pipeline::Image, std::vector<gpu::BindGroup>>> earlier_;
    gpu::BindGroup smooth_group_;
    std::vector<Target> targets_;
    std::uint32_t width_ = 0, height_ = 0;
    std::size_t next_ = 0;
    std::uint32_t stride_ = 1;
    std::uint64_t pixels_ = 0;  // of the source it was sized for
    bool coarse_ = false;
    OutputSpace gamut_ = OutputSpace::srgb;
    std::optional<CropView> view_;
    bool dirty_ = true;
    Clock::time_point hold_{};
    std::optional<Clock::time_point> last_draw_;
    float last_ease_ = 1;
};

}  // namespace irisel::display
