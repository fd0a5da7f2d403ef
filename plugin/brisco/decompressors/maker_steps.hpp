#pragma once
// Decoding steps that single format decoders share with the row machinery: the Nikon black
// level and plain-strip test, the Fujifilm gradient zones and line borders, the QuickTake curve
// rows, the Phase One row drivers and the prepared X3F error.
#include "brisco/cfa.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "brisco/decompressors/parallel.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawimage/blacklevel.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace brisco {

namespace nef {

// The four levels of maker-note tag 0x003D (shifted right by 2 for 12-bit data) over the
// camera's colour filter, one sample per pixel; nothing without the tag. A colour filter of other
// than four positions can't take them and fails.
BriscoResult<std::optional<Blacklevel>> blacklevel(const formats::tiff::Ifd* makernote, std::uint32_t bits_per_sample,
                                                   const Cfa& cfa);

// Whether the directory's strip is plain packed data, and the padding bytes of each row.
BriscoResult<std::pair<bool, std::uint32_t>> plain_layout(const formats::tiff::Ifd& ifd);

}  // namespace nef

namespace fuji {

// 2^(shift + 1) zone numbers (-4 to 4) of the gradients -max to max by the thresholds
// q0 < q1 < q2 < q3; entries past 2 x max + 1 stay 0. Shifts above 16 are refused.
BriscoResult<std::vector<std::int32_t>> quant_table(std::uint32_t shift, std::array<std::int32_t, 4> q,
                                                    std::int32_t max);

// For lines first to last: line[k][0] = line[k - 1][1], line[k][w + 1] = line[k - 1][w]. Each
// line holds w samples between two border samples. Line 0 has no line above it and fails.
BriscoResult<void> extend_line_borders(std::span<const std::span<std::int16_t>> lines, std::uint64_t width,
                                       std::uint64_t first, std::uint64_t last);

}  // namespace fuji

namespace qtk {

inline constexpr std::uint64_t INTERMEDIATE_ROWS = 484;
inline constexpr std::uint64_t INTERMEDIATE_COLS = 644;

// Output row r from intermediate row r + 2, columns 2 onwards (at most image_width and out's
// width samples), through the dithered curve seeded by the row's columns 2 and 3. Rows run in
// parallel; a sample outside the curve fails the decode.
BriscoResult<void> curve_rows(std::span<const std::uint16_t> intermediate, const LookupTable& curve, PixU16& out,
                              std::uint64_t image_width);

}  // namespace qtk

namespace iiq {

// What the row bodies of the Phase One raw formats receive besides the decoder's captures.
struct RowConstants {
    std::uint32_t constant = 0;                    // formats 0 and 6
    std::array<std::uint8_t, 10> bit_lengths{};    // formats 3, 5 and 8
    std::uint32_t shift = 0;
};
inline constexpr std::array<std::uint8_t, 10> BIT_LENGTHS = {8, 7, 6, 9, 11, 10, 5, 12, 14, 13};

// The constants of formats 0, 3, 5, 6 and 8; nothing for the others.
std::optional<RowConstants> row_constants(std::uint32_t format);

// Format 5's curve on the decoded samples: v <= 255 becomes (v x v / 3.969 + 0.5) x 4.
void apply_format5_curve(PixU16& image);

// Runs body(row, samples, constants) for every row on the pool, then format 5's curve unless dummy.
template <class Body>
BriscoResult<PixU16> decode_rows(std::uint32_t format, std::uint64_t w, std::uint64_t h, bool dummy, Body&& body) {
    const auto constants = row_constants(format);
    if (!constants)
        return std::unexpected(BriscoError::decoder_failed(fmt::format("IIQ: raw format {} has no row decoder", format)));
    auto out = decode_rows_parallel<std::uint16_t>(
        w, h, dummy, [&](std::uint64_t y, std::span<std::uint16_t> row) { return body(y, row, *constants); });
    if (out && !dummy && format == 5) apply_format5_curve(*out);
    return out;
}

}  // namespace iiq

namespace x3f {

BriscoError not_implemented();  // "X3F decoding not implemented yet"

}  // namespace x3f

}  // namespace brisco
