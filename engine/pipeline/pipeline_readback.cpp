// The pipeline's read-backs: whole images at 8 or 16 bits, and the cached 8-bit sRGB image.
#include "engine/invariant.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/readback/readback.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace irisel::pipeline {

RgbaImage8 Pipeline::read_back_output(OutputSpace space) {
    Output out = render(false);
    refresh_histogram(out.image, out.revision);
    auto image = readback::texture_to_image(*out.image, gpu_, space);
    if (!image) broken_invariant("Failed to copy image from GPU");
    return std::move(*image);
}

RgbaImage16 Pipeline::read_back_texture(OutputSpace space) {
    Output out = render(false);
    refresh_histogram(out.image, out.revision);
    auto image = readback::read_texture(*out.image, gpu_, space);
    if (!image) broken_invariant("Failed to copy image from GPU");
    return std::move(*image);
}

std::shared_ptr<const RgbaImage8> Pipeline::render_image() {
    Output out = render(false);
    refresh_histogram(out.image, out.revision);
    // Keyed on the revision the image shows: other renders (display, preview) move the output
    // generation too, so comparing generations around this call alone can miss a change.
    if (cached_image_ && cached_revision_ == out.revision) return cached_image_;
    auto image = readback::texture_to_image(*out.image, gpu_, OutputSpace::srgb);
    if (!image) broken_invariant("Failed to copy image from GPU");
    cached_image_ = std::make_shared<const RgbaImage8>(std::move(*image));
    cached_revision_ = out.revision;
    return cached_image_;
}

std::shared_ptr<const RgbaImage8> Pipeline::render_current_image() {
    return preview_size_ ? preview_chain().render_image() : render_image();
}

RgbaImage8 Pipeline::render_fitting(std::uint32_t max_width, std::uint32_t max_height, OutputSpace gamut,
                                    OutputSpace display) {
    const Output out = render(false);
    refresh_histogram(out.image, out.revision);
    const float width = static_cast<float>(image_size_.width), height = static_cast<float>(image_size_.height);
    float scale = width / static_cast<float>(std::max(max_width, 1u));
    const float by_height = height / static_cast<float>(std::max(max_height, 1u));
    if (!std::isnan(by_height)) scale = std::max(scale, by_height);
    scale = std::max(scale, 1.0f);
    const auto side = [](float v) {
        const double rounded = std::round(static_cast<double>(v));  // half away from zero
        return static_cast<std::uint32_t>(
            std::clamp(rounded, 1.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
    };
    const std::uint32_t w = side(width / scale), h = side(height / scale);
    // A viewport of its own, so that reading back never disturbs what the screen shows.
    if (!readback_viewport_)
        readback_viewport_ = std::make_unique<display::Viewport>(display::Viewport::ensure_target(gpu_, out.image));
    else
        readback_viewport_->bind_source(gpu_, out.image);
    const display::View view{0, 0, scale, 0};
    const gpu::Texture texture = readback_viewport_->draw(gpu_, w, h, view, gamut, display, false);
    auto image = readback::copy_texture_to_buffer(gpu_, texture);
    if (!image) broken_invariant("Failed to copy image from GPU");
    return std::move(*image);
}

}  // namespace irisel::pipeline
