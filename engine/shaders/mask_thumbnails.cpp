/*
 * Draws the selections of the first mask layers as small one-channel images and brings them back
 * to the CPU. render encodes the layers, draws each into its own cell of one tall texture, copies
 * that into a buffer and starts mapping it without waiting. read_back then waits for the device,
 * checks the mapping status and cuts the buffer into one tightly packed image a layer.
 * PendingThumbnails carries the sizes, count and buffer between the two, so read_back needs
 * nothing from the object that rendered.
 */
#include "engine/shaders/mask_thumbnails.hpp"

#include <algorithm>
#include <cstring>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/render_modules.hpp"
#include "vantrel_shaders_glsl.hpp"

namespace irisel::shaders {
namespace {

struct Thumbnails {
    float image_size[2];
    float thumb_size[2];
};
// The struct is copied to the uniform buffer byte for byte, so its layout has to stay that of the
// shader's block.
static_assert(sizeof(Thumbnails) == 16);

// The binding numbers 2, 3, 4 and 6 must agree with the bind group made in render. The layers come
// as one storage buffer, so a single group serves all the draws.
gpu::BindGroupLayout thumbnail_layout(const GpuContext& context) {
    gpu::BindGroupLayoutEntry uniform{2, gpu::ShaderStage::fragment};
    uniform.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry paint{3, gpu::ShaderStage::fragment};
    paint.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2_array, false};
    gpu::BindGroupLayoutEntry sampler{4, gpu::ShaderStage::fragment};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry layers{6, gpu::ShaderStage::fragment};
    layers.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::read_only_storage, false, 0};
    return context.device.create_bind_group_layout("mask_thumbnail", {uniform, paint, sampler, layers});
}

}  // namespace

// The short side is scaled in proportion and rounded down: 6000 × 4000 gives 72 × 48. The product
// is taken in 64 bits so that a large side cannot overflow. The floor of 1 covers narrow images,
// as 10000 × 100 would give 0, and the guard on w avoids dividing by zero when both sides are 0.
std::pair<std::uint32_t, std::uint32_t> thumbnail_size(std::uint32_t w, std::uint32_t h) {
    if (w < h) return {std::max<std::uint32_t>(static_cast<std::uint32_t>(std::uint64_t{w} * 72 / h), 1), 72};
    return {72, std::max<std::uint32_t>(static_cast<std::uint32_t>(std::uint64_t{h} * 72 / std::max(w, 1u)), 1)};
}

MaskThumbnails::MaskThumbnails(const GpuContext& context) {
    // The static initialiser registers the mask shaders once, however many objects are made, and
    // ahead of the modules built below.
    static const bool registered = (glsl::register_mask_shaders(), true);
    (void)registered;
    uniform_ = context.device.create_buffer(
        {"mask_thumbnail", sizeof(Thumbnails), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // Room for kMaxThumbnails records, 16 * 144 = 2304 bytes; the cap on n in render keeps its
    // write within this.
    layers_ = context.device.create_buffer({"mask_thumbnail_layers", sizeof(Layer) * kMaxThumbnails,
                                            gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst, false});
    layout_ = thumbnail_layout(context);
    auto modules = render_modules(context, "mask_thumbnail", {glsl::mask_common, glsl::thumbnails});
    gpu::RenderPipelineDescriptor d;
    d.label = "mask_thumbnail";
    d.layout = context.device.create_pipeline_layout("mask_thumbnail", {layout_});
    d.vertex = modules.vertex;
    d.fragment = modules.fragment;
    // This format must equal that of the texture created in render, or the pipeline does not fit
    // the pass.
    d.target = {gpu::TextureFormat::r8unorm, std::nullopt, gpu::ColorWrite::all};
    pipeline_ = context.device.create_render_pipeline(d);
    gpu::SamplerDescriptor s;
    s.label = "mask_thumbnail";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    sampler_ = context.device.create_sampler(s);
    no_paint_ = no_paint_texture(context);
}

PendingThumbnails MaskThumbnails::render(const GpuContext& context, const std::vector<MaskLayer>& layers,
                                         const std::shared_ptr<MaskCanvas>& canvas, std::uint32_t image_width,
                                         std::uint32_t image_height, std::uint32_t width, std::uint32_t height) {
    // Layers past the limit are dropped, so the result can hold fewer images than the list has
    // layers. The minimum is taken before narrowing to 32 bits.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(layers.size(), kMaxThumbnails));
    // A texture cannot have a zero side. The corrected size is the one handed on in
    // PendingThumbnails.
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    const Thumbnails record{{static_cast<float>(image_width), static_cast<float>(image_height)},
                            {static_cast<float>(width), static_cast<float>(height)}};
    context.queue.write_buffer(uniform_, 0, std::as_bytes(std::span(&record, 1)));
    if (n > 0) {
        std::vector<Layer> encoded;
        // Encoded at the image's size, not the thumbnail's, so the geometry stays in image pixels;
        // the uniform record carries both sizes.
        for (std::uint32_t i = 0; i < n; ++i) encoded.push_back(MaskLayer::to_gpu(layers[i], image_width, image_height));
        context.queue.write_buffer(layers_, 0, std::as_bytes(std::span(encoded)));
    }
    auto group = context.device.create_bind_group({"mask_thumbnail",
                                                   layout_,
                                                   {{2, gpu::BufferBinding{uniform_}},
                                                    {3, canvas ? canvas->view : no_paint_.view},
                                                    {4, sampler_},
                                                    {6, gpu::BufferBinding{layers_}}}});
    // An empty list still gets a texture one cell high, with a count of 0, so read_back returns an
    // empty list rather than a failure.
    const std::uint32_t texture_height = std::max(n, 1u) * height;
    auto texture = context.device.create_texture({"mask_thumbnail",
                                                  {width, texture_height, 1},
                                                  1,
                                                  1,
                                                  gpu::TextureDimension::d2,
                                                  gpu::TextureFormat::r8unorm,
                                                  gpu::TextureUsage::copy_src | gpu::TextureUsage::render_attachment});
    PendingThumbnails pending;
    pending.width = width;
    pending.height = height;
    pending.count = n;
    // A texture-to-buffer copy needs rows that are a multiple of 256 bytes. With one byte a pixel,
    // a width of 72 takes 256 bytes and a width of 300 takes 512.
    pending.padded_row = (width + 255) / 256 * 256;
    pending.buffer = context.device.create_buffer({"mask_thumbnail_readback",
                                                   std::uint64_t{pending.padded_row} * texture_height,
                                                   gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst, false});
    auto encoder = context.device.create_command_encoder("mask_thumbnail");
    {
        auto pass = encoder.begin_render_pass(
            {"mask_thumbnail", texture.create_view(), gpu::LoadOp::clear, {0.0, 0.0, 0.0, 1.0}});
        pass.set_pipeline(pipeline_);
        pass.set_bind_group(0, group);
        // Cell i starts at row i * height, so with cells 48 high layer 2 starts at row 96. Its
        // index goes in as the first instance, since the bind group is the same for each draw.
        // read_back relies on this stacking order.
        for (std::uint32_t i = 0; i < n; ++i) {
            pass.set_viewport(0.0f, static_cast<float>(i * height), static_cast<float>(width),
                              static_cast<float>(height), 0.0f, 1.0f);
            pass.draw(3, 1, 0, i);
        }
        pass.end();
    }
    encoder.copy_texture_to_buffer({texture, 0, {}}, pending.buffer, {0, pending.padded_row, texture_height},
                                   {width, texture_height, 1});
    context.queue.submit(encoder.finish());
    // The callback holds its own reference to the status, so it can still write after the pending
    // record has been moved or dropped. An empty optional means that the mapping has not finished.
    pending.mapped = std::make_shared<std::optional<gpu::MapStatus>>();
    pending.buffer.map_async(gpu::MapMode::read, 0, pending.buffer.size(),
                             [mapped = pending.mapped](gpu::MapStatus status) { *mapped = status; });
    return pending;
}

std::optional<std::vector<std::vector<std::uint8_t>>> MaskThumbnails::read_back(PendingThumbnails pending,
                                                                                const GpuContext& context) {
    // Waits, so that the mapping callback can run before the status is read.
    context.device.poll(true);
    // The tests go from the outside in: no status at all, as in a default record, then one not yet
    // set, then a failed mapping.
    if (!pending.mapped || !*pending.mapped || **pending.mapped != gpu::MapStatus::success) return std::nullopt;
    const auto bytes = pending.buffer.mapped_range(0, pending.buffer.size());
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t i = 0; i < pending.count; ++i) {
        std::vector<std::uint8_t> image(std::size_t{pending.width} * pending.height);
        // Rows are copied singly to leave out their padding. With 72 × 48 cells, row 5 of layer 2
        // is read from byte (2 * 48 + 5) * 256 = 25856.
        for (std::uint32_t r = 0; r < pending.height; ++r)
            std::memcpy(image.data() + std::size_t{r} * pending.width,
                        bytes.data() + (std::size_t{i} * pending.height + r) * pending.padded_row, pending.width);
        out.push_back(std::move(image));
    }
    // The mapped bytes must not be used after this, so the images are copied out first.
    pending.buffer.unmap();
    return out;
}

}  // namespace irisel::shaders
