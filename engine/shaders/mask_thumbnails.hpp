#pragma once
// Small grey images of each mask layer's selection for the mask list: all layers in one texture,
// one render pass and one read-back.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/context.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace irisel::shaders {

inline constexpr std::uint32_t kMaxThumbnails = 16;

struct PendingThumbnails {
    std::shared_ptr<std::optional<gpu::MapStatus>> mapped;  // set when the mapping finished
    gpu::Buffer buffer;
    std::uint32_t width = 1, height = 1;
    std::uint32_t count = 0;
    std::uint32_t padded_row = 256;
};

class MaskThumbnails {
public:
    explicit MaskThumbnails(const GpuContext& context);

    // The first 16 layers, visible or not, each width × height pixels.
    PendingThumbnails render(const GpuContext& context, const std::vector<MaskLayer>& layers,
                             const std::shared_ptr<MaskCanvas>& canvas, std::uint32_t image_width,
                             std::uint32_t image_height, std::uint32_t width, std::uint32_t height);
    // One grey image a rendered layer, row by row; nothing when the mapping failed.
    static std::optional<std::vector<std::vector<std::uint8_t>>> read_back(PendingThumbnails pending,
                                                                           const GpuContext& context);

private:
    gpu::Buffer uniform_;
    gpu::Buffer layers_;
    gpu::BindGroupLayout layout_;
    gpu::RenderPipeline pipeline_;
    gpu::Sampler sampler_;
    NoPaint no_paint_;
};

// 72 pixels on the long side, as the mask list shows them.
std::pair<std::uint32_t, std::uint32_t> thumbnail_size(std::uint32_t image_width, std::uint32_t image_height);

}  // namespace irisel::shaders
