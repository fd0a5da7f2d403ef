#pragma once
// Strip image data of a TIFF directory: geometry from its tags, then the strips (or, for packed
// samples stored back to back, the rows) decoded on the plug-in's pool.
#include "brisco/decompressors/packed.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawsource.hpp"

#include <cstdint>
#include <span>

namespace brisco::decoders {

struct StripKind {
    enum class Kind { Packed, LossyJpeg, LosslessJpeg, JpegXl };
    Kind kind = Kind::Packed;
    packed::PackedScheme scheme{};  // Packed
    std::uint32_t bits = 0;          // JpegXl: the directory's BitsPerSample

    static StripKind packed(packed::PackedScheme s) { return {Kind::Packed, s, 0}; }
    static StripKind lossy_jpeg() { return {Kind::LossyJpeg, {}, 0}; }
    static StripKind lossless_jpeg() { return {Kind::LosslessJpeg, {}, 0}; }
    static StripKind jpegxl(std::uint32_t bits) { return {Kind::JpegXl, {}, bits}; }
};

// An array of ImageWidth × SamplesPerPixel samples by ImageLength rows.
BriscoResult<PixU16> decode_ifd_strips(const formats::tiff::Ifd& ifd, const RawSource& file, const StripKind& kind);
BriscoResult<PixF32> decode_ifd_strips_f32(const formats::tiff::Ifd& ifd, const RawSource& file,
                                           packed::PackedScheme scheme);

// The strip bodies of the compressed kinds: strip k of the list into its band of rows of
// `row_len` samples. `strip_rows`: RowsPerStrip, which a last band may fall short of (0: the
// band's rows).
BriscoResult<void> lossy_jpeg_strip(std::span<const std::span<const std::uint8_t>> strips, std::uint64_t k,
                                    std::span<std::uint16_t> band, std::uint64_t row_len);
BriscoResult<void> lossless_jpeg_strip(std::span<const std::span<const std::uint8_t>> strips, std::uint64_t k,
                                       std::span<std::uint16_t> band, std::uint64_t row_len,
                                       std::uint64_t strip_rows = 0);

}  // namespace brisco::decoders
