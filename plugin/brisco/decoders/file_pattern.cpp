/*
 * Recovers a sensor's colour filter pattern from the file's own tags when the camera definition
 * has none. complete_pattern is the entry that changes a camera; it asks file_pattern, which tries
 * the EXIF form in every directory that has it before turning to the TIFF/EP form. Both forms end
 * in pattern_of, which turns colour numbers into pattern text or refuses them, and a refusal just
 * moves the search on.
 */
#include "brisco/decoders/file_pattern.hpp"

#include "brisco/decoders/tag_numbers.hpp"

#include <fmt/format.h>

#include <string>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using formats::tiff::Value;

constexpr std::uint16_t EXIF_CFA_PATTERN = 0xA302;
constexpr std::uint16_t CFA_REPEAT_PATTERN_DIM = 0x828D;

// The pattern text of `cols` x `rows` colour numbers, when the plug-in can lay it out.
std::optional<Cfa> pattern_of(std::uint64_t cols, std::uint64_t rows, std::span<const std::uint8_t> colours) {
    const bool known = (cols == 2 && rows == 2) || (cols == 6 && rows == 6);
    if (!known || colours.size() < cols * rows) return std::nullopt;
    static constexpr char letters[] = "RGBCMY";
    std::string text;
    // Colours 0, 1, 1, 2 become the text RGGB. A number of 6 or more has no letter and would index
    // past the table's letters, so it rejects the pattern.
    for (std::uint64_t i = 0; i < cols * rows; ++i) {
        if (colours[i] >= 6) return std::nullopt;
        text.push_back(letters[colours[i]]);
    }
    auto cfa = Cfa::parse(text);
    if (!cfa) return std::nullopt;
    return std::move(*cfa);
}

// Byte-like kinds are copied as they are stored; other kinds are converted value by value, so a
// colour kept as a SHORT still yields one byte.
std::vector<std::uint8_t> bytes_of(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Byte:
    case Value::Kind::Undefined:
    case Value::Kind::Unknown: {
        const auto d = v.get_data();
        return {d.begin(), d.end()};
    }
    default: {
        std::vector<std::uint8_t> out;
        for (std::uint64_t i = 0; i < v.count(); ++i) out.push_back(v.force_u8(i));
        return out;
    }
    }
}

std::optional<Cfa> from_exif(const Ifd& ifd) {
    const auto* entry = ifd.get_entry(EXIF_CFA_PATTERN);
    if (!entry) return std::nullopt;
    const auto b = bytes_of(entry->value);
    // The four bytes of dimensions must be there before the colours behind them can be addressed.
    if (b.size() < 4) return std::nullopt;
    const std::span<const std::uint8_t> colours(b.data() + 4, b.size() - 4);
    // The two SHORTs follow the directory's byte order, though some writers use the other one.
    const std::uint64_t le_cols = b[0] | b[1] << 8, le_rows = b[2] | b[3] << 8;
    const std::uint64_t be_cols = b[0] << 8 | b[1], be_rows = b[2] << 8 | b[3];
    const bool big = ifd.endian == Endian::Big;
    // Trying both orders is unambiguous: a 2 read the wrong way round is 512 and a 6 is 1536,
    // sizes pattern_of turns down.
    if (auto cfa = pattern_of(big ? be_cols : le_cols, big ? be_rows : le_rows, colours)) return cfa;
    return pattern_of(big ? le_cols : be_cols, big ? le_rows : be_rows, colours);
}

std::optional<Cfa> from_tiff_ep(const Ifd& ifd) {
    const auto* pattern = ifd.get_entry(CFA_PATTERN);
    const auto* dim = ifd.get_entry(CFA_REPEAT_PATTERN_DIM);
    if (!pattern || !dim || dim->value.count() < 2) return std::nullopt;
    // The dimensions are rows, then columns.
    return pattern_of(dim->value.force_u32(1), dim->value.force_u32(0), bytes_of(pattern->value));
}

}  // namespace

std::optional<Cfa> file_pattern(std::span<const Ifd> ifds) {
    for (const Ifd* ifd : Ifd::find_ifds_with_tag(ifds, EXIF_CFA_PATTERN))
        if (auto cfa = from_exif(*ifd)) return cfa;
    for (const Ifd* ifd : Ifd::find_ifds_with_tag(ifds, CFA_PATTERN))
        if (auto cfa = from_tiff_ep(*ifd)) return cfa;
    return std::nullopt;
}

BriscoResult<void> complete_pattern(Camera& camera, std::span<const Ifd> ifds) {
    // A pattern from the definition wins, and the file is then not searched. On failure the camera
    // is left as it was.
    if (!camera.color_pattern.is_empty()) return {};
    auto cfa = file_pattern(ifds);
    if (!cfa)
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "{} {}: neither the camera definition nor the file holds a colour filter pattern", camera.clean_make,
            camera.clean_model)));
    camera.color_pattern = std::move(*cfa);
    return {};
}

}  // namespace brisco::decoders
