/*
 * Chooses what a stage samples for paint: the canvas's own view, or a copy resampled by a compute
 * pass to the image's size. The copy, the canvas it came from and its revision are kept between
 * calls, so an unchanged canvas costs no new dispatch. Pipeline and layout are built on the first
 * copy and then reused.
 */
#include "engine/shaders/paint_preview.hpp"

#include <string_view>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/utils/shaders.hpp"
#include "vantrel_shaders_glsl.hpp"

namespace irisel::shaders {
namespace {

gpu::BindGroupLayout copy_layout(const GpuContext& context) {
    gpu::BindGroupLayoutEntry paint{0, gpu::ShaderStage::compute};
    paint.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2_array, false};
    gpu::BindGroupLayoutEntry sampler{1, gpu::ShaderStage::compute};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry copy{2, gpu::ShaderStage::compute};
    // rgba16float: the one half-float format every device can store; the masks read r and g.
    copy.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                            gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2_array};
    return context.device.create_bind_group_layout("paint_preview", {paint, sampler, copy});
}

}  // namespace

bool PaintPreview::copies(const MaskCanvas& canvas, std::uint32_t width, std::uint32_t height) {
    // Both sides must be smaller; an image that matches or exceeds the canvas on either axis reads
    // the canvas directly.
    return width < canvas.texture.width() && height < canvas.texture.height();
}

const gpu::TextureView& PaintPreview::view_for(const GpuContext& context, const std::shared_ptr<MaskCanvas>& canvas,
                                               std::uint64_t revision, std::uint32_t width, std::uint32_t height,
                                               const gpu::Sampler& sampler) {
    if (!copies(*canvas, width, height)) {
        // Lets go of the old canvas and the copy's texture, since this image needs neither.
        // Clearing the pointer also forces a fresh copy if a smaller image comes later.
        copied_canvas_.reset();
        copy_ = {};
        copy_view_ = {};
        return canvas->view;
    }
    // Holding the copied canvas by shared pointer keeps it alive, so a new canvas cannot appear at
    // the same address and match by accident.
    if (copied_canvas_ == canvas && copied_revision_ == revision) return copy_view_;
    const std::uint32_t layers = canvas->layer_count();
    // A new revision alone reuses the texture and its view; only a change of size or layer count
    // allocates again.
    if (!copy_.state() || copy_.width() != width || copy_.height() != height ||
        copy_.descriptor().size.depth_or_array_layers != layers) {
        copy_ = context.device.create_texture(
            {"paint_preview", {width, height, layers}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba16float,
             gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding, true});
        gpu::TextureViewDescriptor view;
        view.label = "paint_preview";
        view.dimension = gpu::ViewDimension::d2_array;
        copy_view_ = copy_.create_view(view);
    }
    if (!pipeline_.state()) {
        // The static initialiser runs the registration once per process, ahead of the first shader
        // module built here.
        static const bool registered = (glsl::register_mask_shaders(), true);
        (void)registered;
        const std::string_view pieces[] = {glsl::color_common, glsl::paint_preview};
        layout_ = copy_layout(context);
        pipeline_ = utils::compute_pipeline(context, "paint_preview", utils::shader_module(context, "paint_preview", pieces),
                                            "main", {layout_});
    }
    auto group = context.device.create_bind_group(
        {"paint_preview", layout_, {{0, canvas->view}, {1, sampler}, {2, copy_view_}}});
    auto encoder = context.device.create_command_encoder("paint_preview");
    auto pass = encoder.begin_compute_pass("paint_preview");
    pass.set_pipeline(pipeline_);
    pass.set_bind_group(0, group);
    // Rounds up so that the last partial group of pixels is covered: a width of 100 gives 7
    // groups, where plain division would give 6 and leave 4 columns unwritten. The third dimension
    // runs one slice per paint layer.
    pass.dispatch_workgroups((width + 15) / 16, (height + 15) / 16, layers);
    pass.end();
    context.queue.submit(encoder.finish());
    // Recorded only after the submit, so an exception on the way leaves the old key in place and
    // the next call tries again.
    copied_canvas_ = canvas;
    copied_revision_ = revision;
    ++copies_made_;
    return copy_view_;
}

}  // namespace irisel::shaders
