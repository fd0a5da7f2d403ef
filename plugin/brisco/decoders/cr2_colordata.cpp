/*
 * Reads white balance and levels from Canon's ColorData in two separate ways. parse_colordata
 * works on words already extracted, at positions its caller supplies, and leaves a level empty
 * when no position is given. colordata_wb_old finds the entry itself and reads its bytes from the
 * file. Both check lengths before they read, so a short entry ends in an error.
 */
#include "brisco/decoders/cr2_colordata.hpp"

#include "base/log.hpp"
#include "brisco/rawsource.hpp"

#include <cmath>
#include <limits>

namespace brisco::decoders::cr2 {
namespace {

constexpr std::string_view COLORDATA_TARGET = "brisco::decoders::cr2::colordata";

BriscoError beyond(std::string_view what, std::size_t position, std::size_t count, std::size_t words) {
    return BriscoError::decoder_failed(fmt::format("ColorData {} at word {} ({} words) lies past its {} words", what,
                                                   position, count, words));
}

}  // namespace

BriscoResult<ColorDataValues> parse_colordata(std::span<const std::uint16_t> w, std::uint16_t version,
                                              std::size_t wb, std::optional<std::size_t> black,
                                              std::optional<std::size_t> white1, std::optional<std::size_t> white2) {
    base::log::debug(COLORDATA_TARGET, "Found Canon COLORDATA version: {}, data len: {}", version, w.size());
    // Subtracting after the first test avoids the wrap that at + n could suffer. With 100 words,
    // four values fit at 96 but not at 97.
    auto fits = [&](std::size_t at, std::size_t n) { return at <= w.size() && n <= w.size() - at; };
    ColorDataValues out;
    out.version = version;
    if (!fits(wb, 4)) return std::unexpected(beyond("white balance", wb, 4, w.size()));
    for (std::size_t i = 0; i < 4; ++i) out.wb[i] = static_cast<float>(w[wb + i]);
    if (black) {
        if (!fits(*black, 4)) return std::unexpected(beyond("black levels", *black, 4, w.size()));
        out.blacklevels = std::array<std::uint16_t, 4>{w[*black], w[*black + 1], w[*black + 2], w[*black + 3]};
    }
    if (white1) {
        if (!fits(*white1, 1)) return std::unexpected(beyond("white level", *white1, 1, w.size()));
        out.first_white_level = w[*white1];
    }
    if (white2) {
        if (!fits(*white2, 1)) return std::unexpected(beyond("white level", *white2, 1, w.size()));
        out.second_white_level = w[*white2];
    }
    return out;
}

BriscoResult<std::array<float, 4>> colordata_wb_old(const formats::tiff::Ifd* makernote, const RawSource& file) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // A missing note or entry is no error: NaN tells the caller that no white balance is known.
    if (!makernote) return std::array<float, 4>{nan, nan, nan, nan};
    const auto* entry = makernote->get_entry(COLOR_DATA_TAG);
    if (!entry) return std::array<float, 4>{nan, nan, nan, nan};
    if (!entry->offset)
        return std::unexpected(BriscoError(formats::tiff::TiffError::general("Entry for tag ColorData has no offset")));
    // The stored offset counts from the maker note's base: offset 200 with base 1000 is file
    // position 1200.
    const std::uint64_t at = std::uint64_t(*entry->offset) + makernote->base;
    auto bytes = file.view(makernote->endian).sub_view(at, entry->value.byte_size());
    if (!bytes) return std::unexpected(BriscoError(formats::tiff::TiffError::eof()));
    // The last value ends at byte 164, so this check is what allows the unchecked reads below.
    if (bytes->size() < 164)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("ColorData entry of {} bytes is too short for the white balance", bytes->size())));
    const float r = *bytes->get_u16(156);
    const float g1 = *bytes->get_u16(158);
    const float g2 = *bytes->get_u16(160);
    const float b = *bytes->get_u16(162);
    // The two greens are averaged: 1000 and 1040 give 1020.
    return std::array<float, 4>{r, (g1 + g2) / 2.0f, b, nan};
}

}  // namespace brisco::decoders::cr2
