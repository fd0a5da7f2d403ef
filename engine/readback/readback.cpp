/*
 * Brings GPU textures back to CPU memory, either one texture in a single copy or a tiled image in
 * pieces through the export pass. Both routes copy into a mappable buffer with padded rows,
 * request the mapping, poll the device until it is done and hand the rows to a callback on several
 * threads. The public functions differ mainly in that callback, which places or converts a row in
 * the destination image. Failed mappings come back as false or an empty optional, while broken
 * preconditions go to broken_invariant.
 */
#include "engine/readback/readback.hpp"

#include <tbb/parallel_for.h>

#include <chrono>
#include <cstring>

#include "base/channel.hpp"
#include "engine/invariant.hpp"
#include "engine/output/export_output.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <cmath>

namespace irisel::readback {

// 1000 bytes become 1024, while 1024 stays as it is.
std::uint64_t padded_row_size(std::uint64_t unpadded) { return (unpadded + 255) / 256 * 256; }

bool read_texture_rows(const GpuContext& context, const gpu::Texture& texture,
                       const std::function<void(std::uint32_t y, const std::byte* bytes)>& row) {
    const std::uint32_t w = texture.width();
    const std::uint32_t h = texture.height();
    const std::uint64_t p = padded_row_size(std::uint64_t{w} * gpu::texel_size(texture.format()));
    // The copy below takes the row size as 32 bits, so the cast would cut off anything larger.
    if (p > UINT32_MAX) broken_invariant("read-back row beyond the address range");
    const bool timed = context.device.profiling();
    const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};

    auto buffer = context.device.create_buffer(
        {"texture_readback", p * h, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst, false});
    auto encoder = context.device.create_command_encoder();
    encoder.copy_texture_to_buffer({texture, 0, {}}, buffer, {0, static_cast<std::uint32_t>(p), h}, {w, h, 1});
    context.queue.submit(encoder.finish());

    auto [sender, receiver] = base::reply<bool>();
    // The mapping is requested after the copy has been submitted, and poll(true) then waits for
    // both. The reply is therefore read with a zero timeout, and a missing reply counts as a
    // failure just like a false one.
    buffer.map_async(gpu::MapMode::read, 0, p * h, map_result_forwarder(std::move(sender)));
    context.device.poll(true);
    auto mapped = receiver.wait_for(std::chrono::seconds(0));
    if (!mapped || !*mapped) return false;
    auto range = buffer.mapped_range(0, p * h);
    if (range.size() < p * h) return false;
    // `row` runs on several threads at once and must cope with that. It must also be done with
    // `bytes` when it returns, because the buffer is unmapped right after the loop.
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t y) { row(y, range.data() + y * p); });
    buffer.unmap();
    if (timed)
        context.device.report_host_work(gpu::HostWork::readback,
                                        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                       std::chrono::steady_clock::now() - start)
                                                                       .count()));
    return true;
}

std::optional<TextureBytes> copy_texture_bytes(const GpuContext& context, const gpu::Texture& texture) {
    const std::uint32_t w = texture.width();
    const std::uint32_t h = texture.height();
    const std::uint32_t bpp = gpu::texel_size(texture.format());
    const std::uint64_t u = std::uint64_t{w} * bpp;
    TextureBytes result{w, h, bpp, std::vector<std::byte>(u * h)};
    // Row y writes just the u bytes from y * u on, so the parallel calls never touch the same
    // memory and need no lock.
    if (!read_texture_rows(context, texture,
                           [&](std::uint32_t y, const std::byte* bytes) { std::memcpy(result.bytes.data() + y * u, bytes, u); }))
        return std::nullopt;
    return result;
}

std::optional<RgbaImage8> copy_texture_to_buffer(const GpuContext& context, const gpu::Texture& texture) {
    // This checks the texel size alone; channels are copied in whatever order the texture holds
    // them.
    if (gpu::texel_size(texture.format()) != 4) broken_invariant("copy_texture_to_buffer needs 4 bytes per pixel");
    RgbaImage8 image;
    image.width = texture.width();
    image.height = texture.height();
    image.samples.resize(std::size_t{image.width} * image.height * 4);
    const std::size_t u = std::size_t{image.width} * 4;
    if (!read_texture_rows(context, texture,
                           [&](std::uint32_t y, const std::byte* bytes) { std::memcpy(image.samples.data() + y * u, bytes, u); }))
        return std::nullopt;
    return image;
}

}  // namespace irisel::readback

namespace irisel::readback {
namespace {

// The right and bottom edges of the furthest tiles, measured from (0, 0). Gaps between tiles are
// not noticed: tiles at x = 0 and x = 4096, each 1000 wide, give a width of 5096.
buffer::ImageSize extent(const buffer::InputBuffer& image) {
    buffer::ImageSize size;
    for (const auto& t : image.tiles) {
        size.width = std::max(size.width, t.origin[0] + t.width());
        size.height = std::max(size.height, t.origin[1] + t.height());
    }
    return size;
}

}  // namespace

// Rounds to nearest by adding a half before the floor: 0.5 gives 32767.5 + 0.5 = 32768. The early
// returns keep the conversion to 16 bits in range.
std::uint16_t unit_to_u16(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 65535;
    return static_cast<std::uint16_t>(std::floor(v * 65535.0f + 0.5f));
}

// The export pass in pieces of at most kPieceRows rows, a row of tiles at a time and each piece
// row across the tiles before the next, so that the image is complete from the top down: `row`
// gets each piece's rows (tile, y in the tile, bytes) on the CPU while the GPU already works on
// the next piece, and `rows_done(n)` follows once the image's first n rows are all there. One
// target and two read-back buffers the size of a piece serve every piece. False as soon as one
// mapping fails.
constexpr std::uint32_t kPieceRows = 1024;

bool read_exported_pieces(const buffer::InputBuffer& image, const GpuContext& context, gpu::TextureFormat format,
                          OutputSpace space,
                          const std::function<void(const buffer::ImageTile&, std::uint32_t, const std::byte*)>& row,
                          const std::function<void(std::uint32_t)>& rows_done) {
    if (image.tiles.empty()) return true;
    struct Piece {
        std::size_t tile;
        std::uint32_t y, rows;
        bool ends_rows;  // the last piece of its piece row
    };
    std::vector<Piece> pieces;
    std::uint32_t most_w = 0, most_rows = 0;
    // Consecutive tiles with the same top edge form one row, so the tiles have to be listed row by
    // row; a row whose tiles are scattered over the list would be handled as several.
    for (std::size_t first = 0; first < image.tiles.size();) {
        std::size_t end = first;
        while (end < image.tiles.size() && image.tiles[end].origin[1] == image.tiles[first].origin[1]) ++end;
        std::uint32_t height = 0;
        for (std::size_t t = first; t < end; ++t) height = std::max(height, image.tiles[t].height());
        // A row of tiles 2500 high gives pieces starting at 0, 1024 and 2048, the last one 452
        // rows high. A tile that ends above y contributes no piece to that round.
        for (std::uint32_t y = 0; y < height; y += kPieceRows) {
            for (std::size_t t = first; t < end; ++t) {
                const auto& tile = image.tiles[t];
                if (y >= tile.height()) continue;
                const std::uint32_t rows = std::min(kPieceRows, tile.height() - y);
                pieces.push_back({t, y, rows, false});
                most_w = std::max(most_w, tile.width());
                most_rows = std::max(most_rows, rows);
            }
            // height is the tallest tile's, so at least one tile reaches past y and back() is a
            // piece of this round.
            pieces.back().ends_rows = true;
        }
        first = end;
    }
    const output::ExportPass pass(context, format, space, pieces.size());
    // One stride, taken from the widest tile, serves every piece; narrower tiles leave the rest of
    // their buffer rows unused.
    const std::uint64_t stride = padded_row_size(std::uint64_t{most_w} * gpu::texel_size(format));
    if (stride > UINT32_MAX) broken_invariant("read-back row beyond the address range");
    // The queue runs in order: the next pass into the target waits for the last copy out of it.
    const auto target = pass.target(most_w, most_rows);

    struct Slot {
        gpu::Buffer buffer;
        std::optional<base::ReplyReceiver<bool>> mapped;
    };
    std::array<Slot, 2> slots;
    // A single piece never gets to the second slot, so no buffer is made for it.
    for (std::size_t k = 0; k < std::min<std::size_t>(2, pieces.size()); ++k)
        slots[k].buffer = context.device.create_buffer(
            {"texture_readback", stride * most_rows, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst, false});
    // Submits piece i and requests its mapping without waiting. Slots alternate, so the buffer
    // used here was last used by piece i - 2 and must have been unmapped before; the loop below
    // does that one turn earlier.
    auto start = [&](std::size_t i) {
        auto& slot = slots[i % 2];
        const auto& piece = pieces[i];
        const auto& tile = image.tiles[piece.tile];
        auto encoder = context.device.create_command_encoder();
        pass.record(encoder, tile, target, i, piece.y, piece.rows);
        encoder.copy_texture_to_buffer({target, 0, {}}, slot.buffer, {0, static_cast<std::uint32_t>(stride), piece.rows},
                                       {tile.width(), piece.rows, 1});
        context.queue.submit(encoder.finish());
        auto [sender, receiver] = base::reply<bool>();
        slot.buffer.map_async(gpu::MapMode::read, 0, stride * piece.rows, map_result_forwarder(std::move(sender)));
        slot.mapped.emplace(std::move(receiver));
    };
    start(0);
    bool ok = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto& slot = slots[i % 2];
        const auto& piece = pieces[i];
        const auto& tile = image.tiles[piece.tile];
        // This waits for piece i alone, since piece i + 1 is submitted only after the reply has
        // been taken.
        context.device.poll(true);
        const auto mapped = slot.mapped->wait_for(std::chrono::seconds(0));
        slot.mapped.reset();
        // The next piece is on its way while this one is copied out.
        if (i + 1 < pieces.size()) start(i + 1);
        if (!mapped || !*mapped) {
            ok = false;
            continue;
        }
        auto range = slot.buffer.mapped_range(0, stride * piece.rows);
        if (range.size() < stride * piece.rows) ok = false;
        else
            tbb::parallel_for(std::uint32_t{0}, piece.rows,
                              [&](std::uint32_t y) { row(tile, piece.y + y, range.data() + y * stride); });
        slot.buffer.unmap();
        // ok never returns to true, so after the first failure no further row count is reported,
        // even if later pieces arrive.
        if (ok && piece.ends_rows && rows_done) rows_done(tile.origin[1] + piece.y + piece.rows);
    }
    context.device.poll(true);
    return ok;
}

// The destination is laid out with the extent's width as its row length, so a larger span is
// filled from its start and the remainder is left untouched.
bool texture_into(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space,
                  std::span<std::uint8_t> samples, const std::function<void(std::uint32_t rows)>& rows_done) {
    const auto size = extent(image);
    if (samples.size() < std::size_t{size.width} * size.height * 4)
        broken_invariant("read-back destination too small for the image");
    return read_exported_pieces(
        image, context, gpu::TextureFormat::rgba8unorm, space,
        [&](const buffer::ImageTile& tile, std::uint32_t y, const std::byte* bytes) {
            // Tile rows land at their place in the full image: with origin (4096, 1024), y = 3 and
            // a 6000 wide image, the offset is (1027 * 6000 + 4096) * 4 bytes. The product is
            // taken in std::size_t, as 32 bits could overflow on large images.
            std::memcpy(samples.data() + ((std::size_t{tile.origin[1]} + y) * size.width + tile.origin[0]) * 4, bytes,
                        std::size_t{tile.width()} * 4);
        },
        rows_done);
}

std::optional<RgbaImage8> texture_to_image(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space) {
    const auto size = extent(image);
    RgbaImage8 full(size.width, size.height);
    if (!texture_into(image, context, space, full.samples, {})) return std::nullopt;
    return full;
}

// Goes through a float target instead of an 8-bit one, so that the conversion to 16 bits happens
// here and keeps the finer steps.
std::optional<RgbaImage16> read_texture(const buffer::InputBuffer& image, const GpuContext& context, OutputSpace space) {
    const auto size = extent(image);
    RgbaImage16 full(size.width, size.height);
    const bool read = read_exported_pieces(
        image, context, gpu::TextureFormat::rgba32float, space,
        [&](const buffer::ImageTile& tile, std::uint32_t y, const std::byte* bytes) {
            const std::size_t samples = std::size_t{tile.width()} * 4;
            std::uint16_t* out = full.samples.data() + ((std::size_t{tile.origin[1]} + y) * full.width + tile.origin[0]) * 4;
            for (std::size_t i = 0; i < samples; ++i) {
                float v;
                // Copied out bytewise because the mapped memory is typed as std::byte, and reading
                // it through a float pointer would break the aliasing rules.
                std::memcpy(&v, bytes + i * 4, 4);
                out[i] = unit_to_u16(v);
            }
        },
        {});
    if (!read) return std::nullopt;
    return full;
}

// The scale is the larger of the two ratios, and at least 1. For 6000 × 4000 in 1500 × 1500 the
// ratios are 4 and 2.67, so the scale is 4 and the size 1500 × 1000. A bound of 0 counts as 1.
Fitting fit_within(std::uint32_t width, std::uint32_t height, std::uint32_t max_width, std::uint32_t max_height) {
    const float mw = static_cast<float>(std::max(max_width, 1u));
    const float mh = static_cast<float>(std::max(max_height, 1u));
    const float sx = static_cast<float>(width) / mw;
    const float sy = static_cast<float>(height) / mh;
    float s = std::isnan(sy) ? sx : std::max(sx, sy);
    s = std::max(s, 1.0f);
    auto side = [&](std::uint32_t v) {
        // A very thin image could round to 0, hence the lower limit: 10000 × 1 in 100 × 100
        // becomes 100 × 1. The upper limit matters because 4294967295 turns into 4294967296 as a
        // float, which no longer fits the result.
        const double r = std::round(static_cast<double>(static_cast<float>(v) / s));
        return static_cast<std::uint32_t>(std::clamp(r, 1.0, 4294967295.0));
    };
    return {s, side(width), side(height)};
}

}  // namespace irisel::readback
