#pragma once
// Canon's ColorData maker-note entry: as-shot white balance and levels at the word positions of
// each camera generation's layout, and the white balance of early cameras at fixed bytes.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace brisco {
class RawSource;
}

namespace brisco::decoders::cr2 {

inline constexpr std::uint16_t COLOR_DATA_TAG = 0x4001;

struct ColorDataValues {
    std::uint16_t version = 0;
    // In stored order.
    std::array<float, 4> wb{};
    std::optional<std::array<std::uint16_t, 4>> blacklevels;
    std::optional<std::uint16_t> first_white_level;
    std::optional<std::uint16_t> second_white_level;
};

// Positions count 16-bit words from the start of the entry's data; a position beyond the words
// fails the read.
BriscoResult<ColorDataValues> parse_colordata(std::span<const std::uint16_t> words, std::uint16_t version,
                                              std::size_t wb_position, std::optional<std::size_t> black_position,
                                              std::optional<std::size_t> first_white_position,
                                              std::optional<std::size_t> second_white_position);

// Red, average green, blue and NaN from bytes 156-163 of the entry; four NaN without a maker
// note or entry.
BriscoResult<std::array<float, 4>> colordata_wb_old(const formats::tiff::Ifd* makernote, const RawSource& file);

}  // namespace brisco::decoders::cr2
