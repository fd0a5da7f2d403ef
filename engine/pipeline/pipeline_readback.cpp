// The pipeline's read-backs: whole images at 8 or 16 bits, and the cached 8-bit sRGB image.
#include "engine/invariant.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/readback/readback.hpp"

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

}  // namespace irisel::pipeline
