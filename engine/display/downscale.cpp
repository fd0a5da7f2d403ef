/*
 * Resamples a window of a tiled image to a given target size on the GPU. The window is worked
 * through in bands of rows: for each band, every overlapping tile adds its share to a buffer of
 * sums, then a finishing dispatch writes the result into the window's texture. The bands keep that
 * buffer within the device's limits, and one encoder and one uniform upload serve them all. A
 * source already at the target size is copied instead. A second entry point builds a whole
 * pipeline on the result, with the stages of an existing one.
 */
#include "engine/display/downscale.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/glsl.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::downscale {
namespace {

// Runs once per cache. The layouts and pipelines belong to the device of that first call, so a
// cache must not be used with another device.
void ensure_pipelines(Cache& cache, const GpuContext& context) {
    if (cache.ready) return;
    auto source = gpu::compute_entry(0);
    source.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
    auto sums = gpu::compute_entry(1);
    sums.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::storage, false, 0};
    auto window = gpu::compute_entry(2);
    window.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    auto pass = gpu::compute_entry(3);
    pass.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, sizeof(Pass)};
    const auto& device = context.device;
    // Both layouts use the same numbers for the sums (1) and the uniform (3); the source at 0
    // belongs to the first alone and the window texture at 2 to the second.
    cache.accumulate_layout = device.create_bind_group_layout("downscale_accumulate", {source, sums, pass});
    cache.finish_layout = device.create_bind_group_layout("downscale_finish", {sums, window, pass});
    const std::string_view accumulate[] = {glsl::color_common, glsl::downscale, glsl::downscale_accumulate};
    const std::string_view finish[] = {glsl::color_common, glsl::downscale, glsl::downscale_finish};
    cache.accumulate = utils::compute_pipeline(context, "accumulate", utils::shader_module(context, "downscale", accumulate),
                                               "main", {cache.accumulate_layout});
    cache.finish = utils::compute_pipeline(context, "finish", utils::shader_module(context, "downscale", finish), "main",
                                           {cache.finish_layout});
    cache.ready = true;
}

// Measures the area the tiles cover, as the farthest right and bottom edges: tiles at x 0 and 2048
// with widths 2048 and 952 give a width of 3000.
buffer::ImageSize extent(const buffer::InputBuffer& image) {
    buffer::ImageSize size;
    for (const auto& t : image.tiles) {
        size.width = std::max(size.width, t.origin[0] + t.width());
        size.height = std::max(size.height, t.origin[1] + t.height());
    }
    return size;
}

// Rounds up, so 100 pixels in groups of 16 give 7. b must not be zero, and a + b - 1 has to fit in
// 32 bits.
std::uint32_t div_up(std::uint32_t a, std::uint32_t b) { return (a + b - 1) / b; }

void copy_window(gpu::CommandEncoder& encoder, const buffer::InputBuffer& source, const Window& window,
                 const gpu::Texture& target) {
    for (const auto& tile : source.tiles) {
        // Intersects the tile with the window. A tile covering x 2048 to 4096 and a window
        // covering 3000 to 5000 share 3000 to 4096: 1096 columns, copied from column 952 of the
        // tile to column 0 of the target.
        const std::uint32_t x0 = std::max(tile.origin[0], window.x), y0 = std::max(tile.origin[1], window.y);
        const std::uint32_t x1 = std::min(tile.origin[0] + tile.width(), window.x + window.width);
        const std::uint32_t y1 = std::min(tile.origin[1] + tile.height(), window.y + window.height);
        // Has to come before the subtractions below, which would wrap around in unsigned
        // arithmetic for a tile outside the window.
        if (x1 <= x0 || y1 <= y0) continue;
        encoder.copy_texture_to_texture({tile.texture, 0, {x0 - tile.origin[0], y0 - tile.origin[1], 0}},
                                        {target, 0, {x0 - window.x, y0 - window.y, 0}}, {x1 - x0, y1 - y0, 1});
    }
}

}  // namespace

// The number of window rows whose sums, 16 bytes per pixel, fit the limit. A width of 4000 under
// 134217728 bytes gives 2097 rows. The result is at least 1, even if a single row exceeds the
// limit, so the division into bands cannot divide by zero.
std::uint32_t band_rows(std::uint32_t window_width, std::uint32_t window_height, std::uint64_t binding_limit) {
    const std::uint64_t row_bytes = std::uint64_t{std::max(window_width, 1u)} * 16;
    const std::uint64_t rows = std::max<std::uint64_t>(binding_limit / row_bytes, 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, std::max(window_height, 1u)));
}

// Returns once the work is submitted, without waiting for the GPU; later work on the same queue
// sees the finished texture.
pipeline::Image downscale_window(Cache& cache, const GpuContext& context, const buffer::InputBuffer& source,
                                 const Window& window, std::uint32_t target_width, std::uint32_t target_height) {
    const auto& device = context.device;
    auto image = std::make_shared<buffer::InputBuffer>();
    // The size is that of the whole target, although only the window is stored: its single tile
    // carries the window's origin in target coordinates. The source's full size is kept, because
    // stages derive their resolution scale from it.
    image->size = {target_width, target_height};
    image->full_size = source.full_size;
    image->tile_size = std::max(window.width, window.height);
    auto texture = buffer::working_texture(context, window.width, window.height);
    image->tiles.push_back({texture, {window.x, window.y}});
    ensure_pipelines(cache, context);

    const buffer::ImageSize e = extent(source);
    auto encoder = device.create_command_encoder("downscale");
    if (e.width == target_width && e.height == target_height) {
        copy_window(encoder, source, window, texture);
        context.queue.submit(encoder.finish());
        return image;
    }

    // Source pixels per target pixel, separately for each axis: 6000 to 1500 gives 4.
    const float ratio[2] = {static_cast<float>(e.width) / static_cast<float>(target_width),
                            static_cast<float>(e.height) / static_cast<float>(target_height)};
    const auto limits = device.limits();
    // The sums must fit both as a buffer and as a single binding, so the smaller limit decides.
    const std::uint64_t limit = std::min(limits.max_storage_buffer_binding_size, limits.max_buffer_size);
    const std::uint32_t rows = band_rows(window.width, window.height, limit);
    // Reports the size wanted against the size used; the work still goes on in bands. A window of
    // 4000 by 3000 wants 192000000 bytes and gets 134208000 with 2097 rows.
    if (rows < window.height)
        device.report_limit({"max_storage_buffer_binding_size", "Downscale band",
                             std::uint64_t{window.width} * window.height * 16, std::uint64_t{window.width} * rows * 16});
    const std::uint64_t band_bytes = std::uint64_t{window.width} * rows * 16;
    // The buffer is kept between calls and only grows. It can be larger than the current band, so
    // the clear and the bindings below state their sizes explicitly.
    if (!cache.sums || cache.sums_size < band_bytes) {
        cache.sums = device.create_buffer(
            {"downscale_sums", band_bytes, gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst, false});
        cache.sums_size = band_bytes;
    }
    const std::uint32_t bands = div_up(window.height, rows);
    // One slot per tile and a last one for the finishing dispatch. With four tiles a band has five
    // slots: tile 2 of band 1 uses slot 7 and that band's finish slot 9.
    const std::size_t slots_per_band = source.tiles.size() + 1;
    auto uniforms = device.create_buffer({"downscale", utils::kUniformSlot * slots_per_band * bands,
                                          gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // Each dispatch needs a slot of its own, because the records are uploaded together before any
    // of them runs; a reused slot would show its last contents to all its dispatches.
    std::vector<std::byte> records(utils::kUniformSlot * slots_per_band * bands);
    auto write = [&](std::size_t slot, const Pass& pass) {
        std::memcpy(records.data() + slot * utils::kUniformSlot, &pass, sizeof pass);
    };
    auto slot_binding = [&](std::size_t slot) {
        return gpu::BufferBinding{uniforms, slot * utils::kUniformSlot, sizeof(Pass)};
    };

    for (std::uint32_t b = 0; b < bands; ++b) {
        // A band is a window of its own: rows band_y .. band_y + band_h of the window.
        const std::uint32_t band_y = window.y + b * rows;
        // The last band takes what is left: 3000 rows in bands of 2097 leave 903.
        const std::uint32_t band_h = std::min(rows, window.y + window.height - band_y);
        const std::uint32_t wo[2] = {window.x, band_y}, ws[2] = {window.width, band_h};
        // The buffer still holds the sums of the previous band or call, and the dispatches add to
        // it. A clear cannot be recorded inside a compute pass, so it comes before the pass
        // begins.
        encoder.clear_buffer(cache.sums, 0, std::uint64_t{ws[0]} * ws[1] * 16);
        auto pass = encoder.begin_compute_pass("downscale");
        pass.set_pipeline(cache.accumulate);
        for (std::size_t i = 0; i < source.tiles.size(); ++i) {
            const auto& tile = source.tiles[i];
            const std::uint32_t size[2] = {tile.width(), tile.height()};
            Pass p;
            bool empty = false;
            for (int a = 0; a < 2; ++a) {
                // The target pixels the tile touches, rounded outwards and cut to the band. At a
                // ratio of 3, a tile covering 2048 to 4096 touches pixels 682 to 1365. Its left
                // neighbour also touches 682, and so both add to the sum there.
                const auto first = std::max(static_cast<std::uint32_t>(std::floor(tile.origin[a] / ratio[a])), wo[a]);
                const auto end = std::min(static_cast<std::uint32_t>(std::ceil((tile.origin[a] + size[a]) / ratio[a])),
                                          wo[a] + ws[a]);
                if (end <= first) empty = true;
                p.origin[a] = tile.origin[a];
                p.first[a] = first;
                // Once one axis is empty the count stays 0, which avoids an unsigned wrap; the
                // tile is then skipped for this band.
                p.count[a] = empty ? 0 : end - first;
                p.target_origin[a] = wo[a];
                p.target_size[a] = ws[a];
                p.ratio[a] = ratio[a];
            }
            if (empty) continue;
            p.image_size[0] = static_cast<float>(e.width);
            p.image_size[1] = static_cast<float>(e.height);
            const std::size_t slot = b * slots_per_band + i;
            write(slot, p);
            auto group = device.create_bind_group({"downscale_accumulate",
                                                   cache.accumulate_layout,
                                                   {{0, tile.texture.create_view()},
                                                    {1, gpu::BufferBinding{cache.sums, 0, ws[0] * std::uint64_t{ws[1]} * 16}},
                                                    {3, slot_binding(slot)}}});
            pass.set_bind_group(0, group);
            pass.dispatch_workgroups(div_up(p.count[0], 16), div_up(p.count[1], 16), 1);
        }
        Pass f;
        // The texture's rows count from the window's top, while target_origin is in target
        // coordinates. With the window at y 100, the second band of 2097 rows has band_y 2197 and
        // starts at texture row 2097.
        f.origin[1] = band_y - window.y;  // where the band starts in the window texture
        for (int a = 0; a < 2; ++a) {
            f.first[a] = wo[a];
            f.count[a] = ws[a];
            f.target_origin[a] = wo[a];
            f.target_size[a] = ws[a];
            f.ratio[a] = ratio[a];
        }
        f.image_size[0] = static_cast<float>(e.width);
        f.image_size[1] = static_cast<float>(e.height);
        const std::size_t slot = b * slots_per_band + source.tiles.size();
        write(slot, f);
        // Recorded after the band's accumulate dispatches, so it reads sums to which every tile
        // has already added its share.
        pass.set_pipeline(cache.finish);
        auto group = device.create_bind_group({"downscale_finish",
                                               cache.finish_layout,
                                               {{1, gpu::BufferBinding{cache.sums, 0, ws[0] * std::uint64_t{ws[1]} * 16}},
                                                {2, texture.create_view()},
                                                {3, slot_binding(slot)}}});
        pass.set_bind_group(0, group);
        pass.dispatch_workgroups(div_up(ws[0], 16), div_up(ws[1], 16), 1);
        pass.end();
    }
    // The bind groups already refer to this buffer, but its contents are only needed when the
    // commands run, so one write before the submit is enough.
    context.queue.write_buffer(uniforms, 0, records);
    context.queue.submit(encoder.finish());
    return image;
}

// Builds a new pipeline on the downscaled window, creating each stage anew from the source's
// constructors. With a donor, its stages also take over the donor's analyses instead of relying on
// their own.
pipeline::Pipeline build_chain(Cache& cache, const pipeline::Pipeline& source, const Window& window,
                               std::uint32_t target_width, std::uint32_t target_height, pipeline::Pipeline* donor) {
    const GpuContext& context = source.gpu();
    auto image = downscale_window(cache, context, *source.input(), window, target_width, target_height);
    pipeline::Pipeline chain(context, std::move(image));
    chain.set_own_textures(true);
    for (const auto& stage : source.stages()) chain.add_stage(stage.key, stage.preview_only, stage.constructor);
    if (donor) {
        // Stages are matched by position, so where the two lists overlap they must hold the same
        // stages in the same order; stages beyond the shorter list keep their own analyses.
        const std::size_t n = std::min(chain.stages().size(), donor->stages().size());
        for (std::size_t i = 0; i < n; ++i)
            chain.stages()[i].adjustment->share_analysis(context, donor->stages()[i].adjustment->as_any());
    }
    return chain;
}

}  // namespace irisel::downscale
