#pragma once
// Something drawn over the displayed image (the mask selection overlay), in full-resolution
// image coordinates, after the image itself.
#include <any>
#include <cstdint>
#include <typeindex>

#include "engine/context.hpp"
#include "engine/display/view.hpp"
#include "engine/gpu/gpu.hpp"

namespace irisel::display {

struct OverlayFrame {
    gpu::Texture target;  // the viewport target just drawn
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    View view;
    std::uint32_t image_width = 0;
    std::uint32_t image_height = 0;
};

class ViewportOverlay {
public:
    virtual ~ViewportOverlay() = default;
    virtual std::type_index type() const = 0;
    virtual void draw(const GpuContext& context, gpu::CommandEncoder& encoder, const OverlayFrame& frame) = 0;
    virtual std::any as_any() = 0;
};

}  // namespace irisel::display
