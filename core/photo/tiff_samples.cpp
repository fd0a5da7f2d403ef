/*
 * Reads a TIFF's rows through libtiff into one buffer of samples as stored, then picks values out
 * of it to build an image of 8-bit, 16-bit or float pixels. The check on the shape tells which
 * sample formats the rest can handle. The readers and the sample lookup share one layout, rows of
 * whole bytes with separate planes one after the other at full image height, so a change on one
 * side needs the same change on the other. Bands that can't be read keep their place in the buffer
 * and are listed as gaps, unless no later band reads.
 */
#include "core/photo/tiff_samples.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/half.hpp"

namespace vantrel_core::photo::tiff_samples {
namespace {

// One plane's row when the samples lie in planes.
std::uint64_t row_bytes_of(const Shape& shape) {
    const std::uint64_t samples = std::uint64_t{shape.width} * (shape.planar == PLANARCONFIG_SEPARATE ? 1 : shape.spp);
    // Rounded up, as each packed row ends on a whole byte: 3 samples of 12 bits are 36 bits, so 5
    // bytes.
    return (samples * shape.bits + 7) / 8;
}

using tiff_rows::rows_before_gaps;

// Strips of every plane in turn, a band of rows at a time.
std::uint32_t read_strips(TIFF* tiff, const Shape& shape, std::uint64_t row_bytes, std::uint8_t* out,
                          const bool& data_ended, std::uint32_t limit, const tiff_rows::Gaps& skip, tiff_rows::Gaps& gaps) {
    std::uint32_t rows_per_strip = shape.height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    rows_per_strip = std::clamp<std::uint32_t>(rows_per_strip, 1, shape.height);
    const std::uint32_t per_plane = (shape.height + rows_per_strip - 1) / rows_per_strip;
    const std::uint16_t planes = shape.planar == PLANARCONFIG_SEPARATE ? shape.spp : 1;
    // Strip numbers run through all of one plane before the next, so a directory with too few
    // strips would be indexed past its end below.
    if (static_cast<std::uint64_t>(per_plane) * planes > TIFFNumberOfStrips(tiff)) return 0;
    std::uint32_t reach = 0;
    for (std::uint32_t s = 0; s < per_plane && s * rows_per_strip < limit; ++s) {
        const std::uint32_t first = s * rows_per_strip;
        // Of a strip that breaks off, only the rows before the break.
        const std::uint32_t rows = std::min(rows_per_strip, limit - first);
        const auto size = static_cast<tmsize_t>(rows * row_bytes);
        // A band already known not to decode isn't tried again. The test is for containment, so a
        // last band shortened by the limit still matches its longer gap.
        bool read = !tiff_rows::in_gap(skip, first, first + rows);
        for (std::uint16_t p = 0; p < planes && read; ++p) {
            // Plane p starts p full image heights down: with 10 rows, row 4 of plane 1 is row 14
            // of the buffer.
            std::uint8_t* target = out + (std::uint64_t{p} * shape.height + first) * row_bytes;
            // A short count is a failure, and so is a full count whose data ended early, which
            // only the flag tells; it has to be looked at after the call.
            read = TIFFReadEncodedStrip(tiff, p * per_plane + s, target, size) == size && !data_ended;
        }
        if (read) reach = first + rows;
        else gaps.push_back({first, first + rows});
    }
    // With bands of 4 rows where only the first reads, reach is 4 and the gaps from 4 on are
    // dropped: the image ends there instead.
    return rows_before_gaps(gaps, reach);
}

// Decodes each tile into one scratch buffer and copies out the part inside the image, since tiles
// at the right and bottom edges are padded to full size.
std::uint32_t read_tiles(TIFF* tiff, const Shape& shape, std::uint64_t row_bytes, std::uint8_t* out,
                         const bool& data_ended, std::uint32_t limit, const tiff_rows::Gaps& skip, tiff_rows::Gaps& gaps) {
    std::uint32_t tw = 0, th = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &th);
    // Columns are placed by byte offset below, so samples must fill whole bytes.
    if (tw == 0 || th == 0 || shape.bits % 8 != 0) return 0;
    const std::uint64_t pixel_bytes = row_bytes / shape.width;
    const std::uint64_t tile_row = tw * pixel_bytes;
    // The header alone sizes a tile: one larger than the image it covers (or than a small
    // image's few tiles could need) is refused before anything is allocated for it.
    const std::uint64_t most = std::max<std::uint64_t>(row_bytes * shape.height, std::uint64_t{64} << 20);
    // Dividing instead of multiplying keeps the check itself from overflowing; after it, tile_row
    // * th is at most the bound.
    if (tile_row == 0 || tile_row > most || th > most / tile_row) return 0;
    // libtiff may size a tile otherwise, as with subsampled chroma; the row offsets below would
    // then be wrong, and so would the buffer it decodes into.
    if (static_cast<std::uint64_t>(TIFFTileSize64(tiff)) != tile_row * th) return 0;
    std::vector<std::uint8_t> tile(tile_row * th);
    const std::uint16_t planes = shape.planar == PLANARCONFIG_SEPARATE ? shape.spp : 1;
    std::uint32_t reach = 0;
    for (std::uint32_t ty = 0; ty < limit; ty += th) {
        const std::uint32_t h = std::min(th, shape.height - ty);
        bool read = !tiff_rows::in_gap(skip, ty, ty + h);
        for (std::uint16_t p = 0; p < planes && read; ++p)
            for (std::uint32_t tx = 0; tx < shape.width && read; tx += tw) {
                read = TIFFReadTile(tiff, tile.data(), tx, ty, 0, p) >= 0 && !data_ended;
                // Tiles of this band copied before the failure stay in the buffer, though the
                // whole band becomes a gap.
                if (!read) break;
                const std::uint32_t w = std::min(tw, shape.width - tx);
                for (std::uint32_t y = 0; y < h; ++y)
                    std::memcpy(out + (std::uint64_t{p} * shape.height + ty + y) * row_bytes + tx * pixel_bytes,
                                tile.data() + y * tile_row, w * pixel_bytes);
            }
        // A band is copied whole even past the limit, but only rows up to it count: with 16-row
        // tiles, 40 rows and a limit of 20, the second band ends at 32 and reach at 20.
        if (read) reach = std::min(limit, ty + h);
        else gaps.push_back({ty, ty + h});
    }
    return rows_before_gaps(gaps, reach);
}

std::uint64_t full_scale(std::uint16_t bits) { return (std::uint64_t{1} << bits) - 1; }

}  // namespace

bool readable(const Shape& shape, bool tiled) {
    if (shape.format == SAMPLEFORMAT_IEEEFP) return shape.bits == 16 || shape.bits == 32 || shape.bits == 64;
    if (shape.format != SAMPLEFORMAT_UINT && shape.format != SAMPLEFORMAT_INT) return false;
    if (shape.bits == 8 || shape.bits == 16 || shape.bits == 32) return true;
    // Packed samples of 9 to 15 bits come from strips only, as the tile reader needs whole bytes.
    return !tiled && shape.bits > 8 && shape.bits < 16;
}

Read read(TIFF* tiff, const Shape& shape, const bool& data_ended, std::uint32_t rows, const tiff_rows::Gaps& skip) {
    const std::uint64_t row_bytes = row_bytes_of(shape);
    const std::uint16_t planes = shape.planar == PLANARCONFIG_SEPARATE ? shape.spp : 1;
    Read result;
    // Sized for the full height even when fewer rows are asked for, since plane offsets count on
    // it. The zero fill is what skipped bands and rows never reached hold.
    result.bytes.resize(row_bytes * shape.height * planes);
    rows = std::min(rows, shape.height);
    result.rows = TIFFIsTiled(tiff) ? read_tiles(tiff, shape, row_bytes, result.bytes.data(), data_ended, rows, skip, result.gaps)
                                    : read_strips(tiff, shape, row_bytes, result.bytes.data(), data_ended, rows, skip, result.gaps);
    return result;
}

Samples::Samples(const std::vector<std::uint8_t>& bytes, const Shape& shape)
    : bytes_(bytes), shape_(shape), row_bytes_(row_bytes_of(shape)) {}

const std::uint8_t* Samples::data() const { return bytes_.data(); }

const std::uint8_t* Samples::at(std::uint32_t y, std::uint16_t c) const {
    const std::uint64_t plane = shape_.planar == PLANARCONFIG_SEPARATE ? c : 0;
    return bytes_.data() + (plane * shape_.height + y) * row_bytes_;
}

std::uint64_t Samples::index(std::uint32_t x, std::uint16_t c) const {
    // In separate planes the row already belongs to the channel; interleaved, channel 1 of pixel 2
    // in RGB is sample 7.
    return shape_.planar == PLANARCONFIG_SEPARATE ? x : std::uint64_t{x} * shape_.spp + c;
}

// Brings any integer sample to the full 16-bit range. Flipping the top bit of a signed value moves
// its lowest to 0 and keeps the order: in 8 bits, -128 becomes 0 and 127 becomes 255.
std::uint16_t Samples::integer(std::uint32_t x, std::uint32_t y, std::uint16_t c) const {
    const std::uint8_t* row = at(y, c);
    const std::uint64_t i = index(x, c);
    const bool is_signed = shape_.format == SAMPLEFORMAT_INT;
    switch (shape_.bits) {
        // Multiplying by 257 repeats the byte, so 255 becomes exactly 65535.
        case 8: return static_cast<std::uint16_t>((is_signed ? row[i] ^ 0x80 : row[i]) * 257);
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, row + i * 2, 2);
            return is_signed ? v ^ 0x8000 : v;
        }
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, row + i * 4, 4);
            return static_cast<std::uint16_t>((is_signed ? v ^ 0x80000000u : v) >> 16);
        }
        default: {
            // Packed, most significant bit first.
            const std::uint64_t bit = i * shape_.bits;
            std::uint32_t v = 0;
            // For 12-bit samples, sample 1 starts at bit 12: the low half of byte 1, then all of
            // byte 2.
            for (std::uint64_t b = bit; b < bit + shape_.bits; ++b) v = v << 1 | ((row[b / 8] >> (7 - b % 8)) & 1);
            if (is_signed) v ^= 1u << (shape_.bits - 1);
            // Scaled to the nearest value, the half divisor doing the rounding: in 12 bits, 4095
            // gives 65535 and 2048 gives 32776.
            return static_cast<std::uint16_t>((v * 65535ull + full_scale(shape_.bits) / 2) / full_scale(shape_.bits));
        }
    }
}

float Samples::real(std::uint32_t x, std::uint32_t y, std::uint16_t c) const {
    const std::uint8_t* row = at(y, c);
    const std::uint64_t i = index(x, c);
    switch (shape_.bits) {
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, row + i * 2, 2);
            return base::half_to_float(v);
        }
        case 32: {
            float v;
            std::memcpy(&v, row + i * 4, 4);
            return v;
        }
        default: {
            double v;
            std::memcpy(&v, row + i * 8, 8);
            return static_cast<float>(v);
        }
    }
}

image::Image plain_image(const Samples& samples, const Shape& shape, bool grey, bool alpha, bool invert) {
    using image::Layout;
    const std::uint32_t w = shape.width, h = shape.height;
    const std::uint16_t colours = grey ? 1 : 3;
    // A straight copy needs exactly the image's channels, as one extra sample would shift every
    // later pixel. Float grey is left out because it is spread over three channels below.
    const bool as_stored = shape.planar == PLANARCONFIG_CONTIG && !invert && shape.spp == colours + (alpha ? 1 : 0) &&
                           ((shape.format == SAMPLEFORMAT_UINT && (shape.bits == 8 || shape.bits == 16)) ||
                            (shape.format == SAMPLEFORMAT_IEEEFP && shape.bits == 32 && !grey));
    if (as_stored) {
        // Interleaved samples already in the layout: one copy.
        const Layout layout = shape.format == SAMPLEFORMAT_IEEEFP ? (alpha ? Layout::RgbaF32 : Layout::RgbF32)
                              : shape.bits == 8 ? (grey ? (alpha ? Layout::GreyAlpha8 : Layout::Grey8) : (alpha ? Layout::Rgba8 : Layout::Rgb8))
                                                : (grey ? (alpha ? Layout::GreyAlpha16 : Layout::Grey16) : (alpha ? Layout::Rgba16 : Layout::Rgb16));
        image::Image out = image::Image::blank(w, h, layout);
        std::visit([&](auto& v) { std::memcpy(v.data(), samples.data(), v.size() * sizeof v[0]); }, out.samples);
        return out;
    }
    if (shape.format == SAMPLEFORMAT_IEEEFP) {
        // Floats keep their range here; the conversion into 8 bits clamps them.
        image::Image out = image::Image::blank(w, h, alpha ? Layout::RgbaF32 : Layout::RgbF32);
        auto& s = out.as<float>();
        const std::size_t n = alpha ? 4 : 3;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                float* o = s.data() + (std::size_t{y} * w + x) * n;
                for (std::uint16_t c = 0; c < 3; ++c) {
                    const float v = samples.real(x, y, grey ? 0 : c);
                    o[c] = invert ? 1 - v : v;
                }
                // Alpha is the sample right after the colours, 1 for grey and 3 for RGB, and is
                // never inverted.
                if (alpha) o[3] = samples.real(x, y, colours);
            }
        return out;
    }
    const std::uint16_t n = colours + (alpha ? 1 : 0);
    // Samples come 16 bits wide; 8-bit images keep their top byte.
    const auto convert = [&](auto zero, Layout layout) {
        using T = decltype(zero);
        // The shift is 8 for bytes and 0 for 16 bits. Bytes survive the round trip: 200 widens to
        // 51400, whose top byte is 200.
        constexpr int shift = 16 - 8 * static_cast<int>(sizeof(T));
        constexpr T top = std::numeric_limits<T>::max();
        image::Image out = image::Image::blank(w, h, layout);
        auto& s = out.as<T>();
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                for (std::uint16_t c = 0; c < n; ++c) {
                    const auto v = static_cast<T>(samples.integer(x, y, c) >> shift);
                    s[(std::size_t{y} * w + x) * n + c] = invert && c < colours ? static_cast<T>(top - v) : v;
                }
        return out;
    };
    if (shape.bits == 8)
        return convert(std::uint8_t{}, grey ? (alpha ? Layout::GreyAlpha8 : Layout::Grey8) : (alpha ? Layout::Rgba8 : Layout::Rgb8));
    // Packed and 32-bit integers end up here too, at 16 bits.
    return convert(std::uint16_t{},
                   grey ? (alpha ? Layout::GreyAlpha16 : Layout::Grey16) : (alpha ? Layout::Rgba16 : Layout::Rgb16));
}

}  // namespace vantrel_core::photo::tiff_samples
