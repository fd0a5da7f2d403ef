/*
 * Converts a working tile into an export texture with one compute dispatch. ExportPass holds what
 * stays the same between tiles: the colour record, the pipeline for one format and a buffer with a
 * slot per recorded piece. A caller makes a target, records one or more pieces into an encoder and
 * submits it. ExportOutput::render does all of this for a single whole tile.
 */
#include "engine/output/export_output.hpp"

#include <algorithm>
#include <cstring>

#include "engine/display/output_transform.hpp"
#include "engine/glsl.hpp"
#include "engine/invariant.hpp"

namespace irisel::output {

utils::Output output_record(OutputSpace space) { return display::OutputTransform::for_display({space, space}); }

// Keeps a reference to the context, which must outlive the pass because target and record use it.
ExportPass::ExportPass(const GpuContext& context, gpu::TextureFormat format, OutputSpace space, std::size_t slots)
    : context_(context), format_(format) {
    if (format != gpu::TextureFormat::rgba8unorm && format != gpu::TextureFormat::rgba32float)
        broken_invariant("export output is rgba8unorm or rgba32float");
    const auto& device = context.device;
    uniforms_ = device.create_buffer(
        {"export_output", sizeof(utils::Output), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    const utils::Output record = output_record(space);
    context.queue.write_record(uniforms_, 0, record);
    pieces_ = device.create_buffer({"export_pieces", utils::kUniformSlot * std::max<std::size_t>(slots, 1),
                                    gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});

    // The format picks the shader piece and also goes into the storage binding below; the two have
    // to agree with the texture that target creates.
    const bool eight = format == gpu::TextureFormat::rgba8unorm;
    const std::string_view pieces[] = {glsl::color_common, eight ? glsl::export_format_8 : glsl::export_format_f32,
                                       glsl::export_tile};
    auto module = utils::shader_module(context, "export", pieces);

    gpu::BindGroupLayoutEntry source{0, gpu::ShaderStage::compute};
    source.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
    gpu::BindGroupLayoutEntry out{1, gpu::ShaderStage::compute};
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only, format, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{2, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry piece{3, gpu::ShaderStage::compute};
    // The dynamic offset lets one buffer serve all slots; record chooses the slot when it sets the
    // bind group.
    piece.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
    layout_ = device.create_bind_group_layout("export", {source, out, params, piece});
    pipeline_ = utils::compute_pipeline(context, "export", module, "main", {layout_});
}

gpu::Texture ExportPass::target(std::uint32_t width, std::uint32_t height) const {
    // Storage use lets the pass write the texture, and copy_src lets its pixels be copied out
    // afterwards.
    return context_.device.create_texture({"export",
                                           {width, height, 1},
                                           1,
                                           1,
                                           gpu::TextureDimension::d2,
                                           format_,
                                           gpu::TextureUsage::copy_src | gpu::TextureUsage::storage_binding});
}

void ExportPass::record(gpu::CommandEncoder& encoder, const buffer::ImageTile& tile, const gpu::Texture& target,
                        std::size_t slot, std::uint32_t first_row, std::uint32_t rows) const {
    // Limits the rows to what the tile has left: height 100 from row 64 leaves 36, and a first row
    // past the end leaves 0. It must precede the rounding below, where the default UINT32_MAX + 15
    // would wrap to 14 and dispatch nothing.
    rows = std::min(rows, tile.height() - std::min(first_row, tile.height()));
    utils::Tile origin;
    origin.origin[1] = first_row;
    // Queue writes take effect before the next submit, so two records sharing a slot in one submit
    // would both read the later first row. The slot must be below the count given to the
    // constructor.
    context_.queue.write_record(pieces_, slot * utils::kUniformSlot, origin);
    auto group = context_.device.create_bind_group({"export",
                                                    layout_,
                                                    {{0, tile.texture.create_view()},
                                                     {1, target.create_view()},
                                                     {2, gpu::BufferBinding{uniforms_}},
                                                     {3, gpu::BufferBinding{pieces_, 0, sizeof(utils::Tile)}}}});
    auto pass = encoder.begin_compute_pass("export");
    pass.set_pipeline(pipeline_);
    const auto offset = static_cast<std::uint32_t>(slot * utils::kUniformSlot);
    pass.set_bind_group(0, group, std::span(&offset, 1));
    // Groups of 16 × 16 pixels, rounded up: 100 columns and 36 rows take 7 × 3 groups.
    pass.dispatch_workgroups((tile.width() + 15) / 16, (rows + 15) / 16, 1);
    pass.end();
}

gpu::Texture ExportOutput::render(const GpuContext& context, const buffer::ImageTile& tile, gpu::TextureFormat format,
                                  OutputSpace space) {
    // Builds a pass, and so requests a pipeline, on every call; for many tiles one ExportPass with
    // enough slots avoids that.
    const ExportPass pass(context, format, space);
    auto target = pass.target(tile.width(), tile.height());
    auto encoder = context.device.create_command_encoder();
    pass.record(encoder, tile, target);
    // The work is only queued here; nothing waits for the GPU before the texture is returned.
    context.queue.submit(encoder.finish());
    return target;
}

}  // namespace irisel::output
