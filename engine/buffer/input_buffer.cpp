/*
 * Splits images into tiles and makes the textures that hold them. tile_rects decides the split,
 * working_texture makes the texture for a rectangle, and from_tiles wraps the finished list with a
 * size worked out from the tiles' places. upload_linear fills its textures with converted pixels
 * on the way, while empty leaves that to later passes.
 */
#include "engine/buffer/input_buffer.hpp"

#include <tbb/parallel_for.h>

#include <cstring>
#include <fmt/format.h>

#include "engine/buffer/half_rows.hpp"
#include "engine/invariant.hpp"

namespace irisel::buffer {
namespace {

// The far corner of the tiles: widths of 2048 and 952 at x = 0 and 2048 give 3000. No tiles give 0
// × 0.
ImageSize extent_of(const std::vector<ImageTile>& tiles) {
    ImageSize size;
    for (const auto& t : tiles) {
        size.width = std::max(size.width, t.origin[0] + t.width());
        size.height = std::max(size.height, t.origin[1] + t.height());
    }
    return size;
}

}  // namespace

InputBuffer InputBuffer::from_tiles(std::vector<ImageTile> tiles, std::uint32_t tile_size) {
    InputBuffer buffer;
    buffer.tiles = std::move(tiles);
    buffer.size = extent_of(buffer.tiles);
    // Takes the tiles to be at full resolution; for a reduced image the caller has to set
    // full_size itself.
    buffer.full_size = buffer.size;
    buffer.tile_size = tile_size;
    return buffer;
}

void check_samples(std::size_t samples, std::uint32_t width, std::uint32_t height) {
    // Multiplied as std::size_t, since 32 bits would wrap: 40000 × 30000 × 4 is 4.8 billion.
    if (samples < std::size_t{width} * height * 4)
        broken_invariant(fmt::format("image buffer of {} samples is too short for {} x {} pixels", samples, width, height));
}

std::vector<TileRect> tile_rects(std::uint32_t width, std::uint32_t height, std::uint32_t tile_size) {
    std::vector<TileRect> rects;
    // A tile size of 0 would keep the loops below from ever advancing.
    if (width == 0 || height == 0 || tile_size == 0) return rects;
    // The counters have 64 bits so that adding tile_size near the 32-bit limit can't wrap to a
    // small value and start over.
    for (std::uint64_t y = 0; y < height; y += tile_size)
        for (std::uint64_t x = 0; x < width; x += tile_size)
            rects.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                             static_cast<std::uint32_t>(std::min<std::uint64_t>(width - x, tile_size)),
                             static_cast<std::uint32_t>(std::min<std::uint64_t>(height - y, tile_size))});
    return rects;
}

gpu::Texture working_texture(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                             bool written_before_read) {
    return context.device.create_texture({"working_buffer",
                                          {width, height, 1},
                                          1,
                                          1,
                                          gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rgba16float,
                                          gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                              gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding,
                                          written_before_read});
}

InputBuffer InputBuffer::upload_linear(const GpuContext& context, const RgbaImageF32& image) {
    check_samples(image.samples.size(), image.width, image.height);
    std::vector<ImageTile> tiles;
    for (const auto& r : tile_rects(image.width, image.height)) {
        auto texture = working_texture(context, r.width, r.height);
        context.queue.write_texture_with({texture, 0, {}}, {r.width, r.height, 1},
                                         [&](std::span<std::byte> out, std::uint64_t bytes_per_row) {
                                             // Each row writes its own part of `out`, so rows can
                                             // run in parallel; parallel_for returns only after
                                             // the last one, while `out` is still valid.
                                             tbb::parallel_for(std::uint32_t{0}, r.height, [&](std::uint32_t row) {
                                                 const float* in = image.samples.data() +
                                                                   (std::size_t{r.y + row} * image.width + r.x) * 4;
                                                 // Rows lie bytes_per_row apart, a stride the queue
                                                 // hands in, which needn't equal the 8 × r.width
                                                 // bytes written here.
                                                 auto* dst = reinterpret_cast<std::uint16_t*>(out.data() + row * bytes_per_row);
                                                 floats_to_halves(in, dst, std::size_t{r.width} * 4);
                                             });
                                         });
        tiles.push_back({texture, {r.x, r.y}});
    }
    return from_tiles(std::move(tiles), kTileSize);
}

InputBuffer InputBuffer::empty(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                               bool written_before_read) {
    std::vector<ImageTile> tiles;
    for (const auto& r : tile_rects(width, height))
        tiles.push_back({working_texture(context, r.width, r.height, written_before_read), {r.x, r.y}});
    return from_tiles(std::move(tiles), kTileSize);
}

}  // namespace irisel::buffer
