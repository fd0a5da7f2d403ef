/*
 * Checks a CMP1 box and derives the codec parameters from it. CodecParams::create returns at the
 * first value it can't accept, so a CodecParams it hands out has four planes, 1 to 255 tile
 * columns and rows, and an encoding type of at most 3.
 */
#include "brisco/decompressors/crx/codec_params.hpp"

namespace brisco::decompressors::crx {
namespace {

BriscoError fail(std::string text) { return BriscoError::decoder_failed(std::move(text)); }

}  // namespace

BriscoResult<CodecParams> CodecParams::create(const formats::bmff::Cmp1Box& b) {
    if (b.n_planes != 4) return std::unexpected(fail(fmt::format("Plane configration {} is not supported", b.n_planes)));
    // This must come before the tile counts, which divide by both sizes.
    if (b.tile_width == 0 || b.tile_height == 0) return std::unexpected(fail("CMP1 tile size must not be 0"));
    // A partly filled last tile counts as a whole one: width 5000 with tiles of 2000 gives 2 + 1 =
    // 3 columns. Adding the remainder test to the quotient avoids a sum on f_width that could
    // wrap.
    const std::uint32_t cols = b.f_width / b.tile_width + (b.f_width % b.tile_width != 0);
    const std::uint32_t rows = b.f_height / b.tile_height + (b.f_height % b.tile_height != 0);
    // With a tile size above 0, the count is 0 only when the image width itself is 0.
    if (cols == 0) return std::unexpected(fail("assertion failed: tile_cols > 0"));
    if (rows == 0) return std::unexpected(fail("assertion failed: tile_rows > 0"));
    if (b.enc_type > 3) return std::unexpected(fail(fmt::format("CMP1 encoding type {} is not supported", b.enc_type)));
    if (cols >= 256) return std::unexpected(fail(fmt::format("Tile column count {} is not supported", cols)));
    if (rows >= 256) return std::unexpected(fail(fmt::format("Tile row count {} is not supported", rows)));
    CodecParams p;
    // Encoding types 0 and 1 add one bit, 2 and 3 add two: n_bits 14 gives 15 or 16.
    p.sample_precision = static_cast<std::uint8_t>(b.n_bits + (b.enc_type <= 1 ? 1 : 2));
    p.image_width = b.f_width;
    p.image_height = b.f_height;
    p.plane_count = 4;
    // Three subbands for each level and one more: 3 levels give 10, and 0 levels give 1.
    p.subband_count = static_cast<std::uint8_t>(3 * b.image_levels + 1);
    p.levels = b.image_levels;
    p.n_bits = b.n_bits;
    p.median_bits = b.median_bits;
    p.enc_type = b.enc_type;
    p.tile_cols = cols;
    p.tile_rows = rows;
    p.tile_width = b.tile_width;
    p.tile_height = b.tile_height;
    p.mdat_hdr_size = b.mdat_hdr_size;
    p.version = b.version;
    return p;
}

// The text lists the fields in declaration order; a field added to the struct has to be added to
// both the format string and the arguments.
std::string CodecParams::debug() const {
    return fmt::format(
        "CodecParams {{ sample_precision: {}, image_width: {}, image_height: {}, plane_count: {}, subband_count: {}, "
        "levels: {}, n_bits: {}, median_bits: {}, enc_type: {}, tile_cols: {}, tile_rows: {}, tile_width: {}, "
        "tile_height: {}, mdat_hdr_size: {}, version: {} }}",
        sample_precision, image_width, image_height, plane_count, subband_count, levels, n_bits, median_bits, enc_type,
        tile_cols, tile_rows, tile_width, tile_height, mdat_hdr_size, version);
}

}  // namespace brisco::decompressors::crx
