#pragma once
// The CRX codec parameters of one CR3 image, derived from its track's CMP1 box.
#include "brisco/error.hpp"
#include "brisco/formats/bmff/movie.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace brisco::decompressors::crx {

struct CodecParams {
    std::uint8_t sample_precision = 0;
    std::size_t image_width = 0;
    std::size_t image_height = 0;
    std::uint8_t plane_count = 0;
    std::uint8_t subband_count = 0;
    std::size_t levels = 0;
    std::uint8_t n_bits = 0;
    std::uint8_t median_bits = 0;
    std::uint8_t enc_type = 0;
    std::size_t tile_cols = 0;
    std::size_t tile_rows = 0;
    std::size_t tile_width = 0;
    std::size_t tile_height = 0;
    std::uint32_t mdat_hdr_size = 0;
    std::uint16_t version = 0;

    static BriscoResult<CodecParams> create(const formats::bmff::Cmp1Box& box);

    // The fields in order, for log lines.
    std::string debug() const;
    friend bool operator==(const CodecParams&, const CodecParams&) = default;
};

}  // namespace brisco::decompressors::crx
