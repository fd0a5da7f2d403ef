/*
 * Follows a chain of offsets from the start of a JPEG to the camera's settings: Exif segment, TIFF
 * header, first IFD, Exif IFD, maker note. A RAF buffer is first narrowed to its embedded JPEG. A
 * broken link before the maker note's contents yields no recipe; inside the note, an entry that
 * can't be read is skipped and its field keeps its default. One cursor per byte range is shared by
 * the helpers, and each 32-bit offset read seeks first.
 */
#include "vendors/fujifilm/file_head.hpp"
#include "vendors/fujifilm/jpeg.hpp"
#include "vendors/fujifilm/tiff_cursor.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantrel_vendors::fujifilm::jpeg {
namespace {

constexpr std::uint16_t tag_exif_ifd = 0x8769;
constexpr std::uint16_t tag_maker_note = 0x927C;

std::int32_t clamp_i32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Strength strength_of(std::int64_t v) {
    if (v == 32) return Strength::weak;
    if (v == 64) return Strength::strong;
    return Strength::off;
}

// Several codes may share a film (0x200 and 0x400 are both Velvia); an unlisted code becomes
// legacy, not an error.
FilmSimulation film_of_mode(std::int64_t v) {
    switch (v) {
        case 0x000: return FilmSimulation::provia;
        case 0x120: return FilmSimulation::astia;
        case 0x200: return FilmSimulation::velvia;
        case 0x400: return FilmSimulation::velvia;
        case 0x500: return FilmSimulation::pro_neg_std;
        case 0x501: return FilmSimulation::pro_neg_hi;
        case 0x600: return FilmSimulation::classic_chrome;
        case 0x700: return FilmSimulation::eterna;
        case 0x800: return FilmSimulation::classic_neg;
        case 0x900: return FilmSimulation::eterna_bleach_bypass;
        case 0xA00: return FilmSimulation::nostalgic_neg;
        case 0xB00: return FilmSimulation::reala_ace;
        default: return FilmSimulation::legacy;
    }
}

// The codes don't run in step with the setting, so they are looked up, not computed: 0x0E0 is +4,
// 0x100 is +2, 0x4E0 is -4. Unlisted codes count as 0.
std::int32_t color_of_code(std::int64_t c) {
    switch (c) {
        case 0x080: return 1;
        case 0x0C0: return 3;
        case 0x0E0: return 4;
        case 0x100: return 2;
        case 0x180: return -1;
        case 0x200: return -2;
        case 0x400: return -2;
        case 0x4C0: return -3;
        case 0x4E0: return -4;
        default: return 0;
    }
}

std::uint8_t filter_of_digit(std::int64_t digit) {
    switch (digit) {
        case 1: return 1;
        case 2: return 0;
        case 3: return 2;
        default: return no_monochrome_filter;
    }
}

// The Exif payload (after "Exif\0\0" has been checked) of the first APP1 Exif segment.
std::optional<std::span<const std::uint8_t>> find_exif_payload(std::span<const std::uint8_t> jpeg) {
    // Six bytes cover the two-byte start marker and one segment's marker and length.
    if (jpeg.size() < 6 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    std::size_t index = 2;
    for (;;) {
        if (index + 4 > jpeg.size() || jpeg[index] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[index + 1];
        // The length counts its own two bytes but not the marker. At index 2 with length 16, the
        // payload is the 14 bytes from 6 and the next segment starts at 20.
        const std::size_t length = (std::size_t{jpeg[index + 2]} << 8) | jpeg[index + 3];
        const std::size_t end = index + 2 + length;
        // The first test rejects lengths 0 and 1, for which `length - 2` below would wrap.
        if (end < index + 4 || end > jpeg.size()) return std::nullopt;
        if (marker == 0xE1) {
            const auto payload = jpeg.subspan(index + 4, length - 2);
            // An APP1 segment with another signature is passed over and the walk goes on.
            if (payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) return payload;
        }
        // Compressed image data follows the start-of-scan segment, so there are no more segment
        // lengths to step by.
        if (marker == 0xDA) return std::nullopt;
        index = end;
        if (index + 4 > jpeg.size()) return std::nullopt;
    }
}

std::optional<std::uint32_t> u32_at(TiffCursor& cursor, std::uint64_t position) {
    if (!cursor.seek(position)) return std::nullopt;
    return cursor.u32();
}

std::optional<IfdEntry> first_with_tag(const std::vector<IfdEntry>& entries, std::uint16_t tag) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const IfdEntry& e) { return e.tag == tag; });
    if (it == entries.end()) return std::nullopt;
    return *it;
}

Recipe decode_maker_note(std::span<const std::uint8_t> note) {
    // The note is read as little-endian whatever the byte order of the TIFF around it, and its
    // offsets count from the note's own start.
    TiffCursor cursor(note, 0, false);
    Recipe recipe;
    std::optional<std::int64_t> color_code;
    std::optional<FilmSimulation> film_mode;
    std::optional<std::int64_t> dr_first;
    std::optional<std::int64_t> dr_second;

    // Bytes 0 to 7 hold the signature that parse_recipe has checked; the IFD offset follows it.
    const auto ifd_offset = u32_at(cursor, 8);
    if (!ifd_offset) return recipe;
    for (const IfdEntry& e : ifd::read_entries(cursor, *ifd_offset)) {
        // Here `break` lets an entry through and `continue` drops it, so a new tag must be added
        // to this list as well as to the switch that stores values.
        switch (e.tag) {
            case 0x1003: case 0x100A: case 0x100F: case 0x1040: case 0x1041: case 0x1047: case 0x1048:
            case 0x104C: case 0x104E: case 0x1401: case 0x1403: case 0x140B:
                break;
            default:
                continue;
        }
        switch (e.type) {
            case 1: case 3: case 4: case 6: case 8: case 9: break;
            default: continue;
        }
        std::uint64_t at = e.value_position;
        // Up to four bytes sit in the entry itself; more are stored elsewhere and the field holds
        // their offset. Two 4-byte values make 8, so `at` moves. The product is 64-bit because a
        // large count would wrap in 32.
        if (std::uint64_t{e.count} * tiff_type_size(e.type) >= 5) {
            const auto offset = u32_at(cursor, e.value_position);
            if (!offset) continue;
            at = *offset;
        }
        const auto value = tiff_value(cursor, e.type, at);
        if (!value) continue;
        const std::int64_t v = *value;
        switch (e.tag) {
            case 0x1003: color_code = v; break;
            case 0x100A: {
                if (e.count < 2) break;
                const auto second = tiff_value(cursor, e.type, at + 4);
                if (!second) break;
                std::int64_t red = v;
                std::int64_t blue = *second;
                // If either shift has a magnitude of 10 or more, both are taken to be in
                // twentieths of a step: 40 and -60 become 2 and -3, while 2 and -3 stay as they
                // are.
                if (std::max(std::llabs(red), std::llabs(blue)) >= 10) {
                    red /= 20;
                    blue /= 20;
                }
                recipe.wb_red = clamp_i32(red);
                recipe.wb_blue = clamp_i32(blue);
                break;
            }
            case 0x100F: recipe.clarity = clamp_i32(v / 1000); break;
            // The stored scale is sixteenths with the sign reversed: -32 gives 2.0 and 16 gives
            // -1.0.
            case 0x1040: recipe.shadow = static_cast<float>(v) * -0.0625f; break;
            case 0x1041: recipe.highlight = static_cast<float>(v) * -0.0625f; break;
            case 0x1047: recipe.grain = strength_of(v); break;
            case 0x1048: recipe.color_chrome = strength_of(v); break;
            case 0x104C: recipe.grain_large = v == 32; break;
            case 0x104E: recipe.fx_blue = strength_of(v); break;
            case 0x1401: film_mode = v > 0xFFFF ? FilmSimulation::legacy : film_of_mode(v); break;
            // Zero or negative values are ignored, so they can't hide a usable value in the other
            // dynamic-range tag.
            case 0x1403: if (v > 0) dr_first = v; break;
            case 0x140B: if (v > 0) dr_second = v; break;
            default: break;
        }
    }

    // Chosen after the loop so that the order of entries doesn't matter: 0x1403 wins over 0x140B,
    // and 100 stands when neither gave a value.
    const auto dr = dr_first ? dr_first : dr_second;
    recipe.dynamic_range =
        dr ? static_cast<std::uint32_t>(std::min<std::int64_t>(*dr, std::numeric_limits<std::uint32_t>::max())) : 100;

    // The colour code can name a film too, and then overrides the film mode. It can only be
    // resolved once all entries are read.
    const std::int64_t c = color_code.value_or(0);
    const FilmSimulation from_mode = film_mode.value_or(FilmSimulation::provia);
    recipe.monochrome_filter = no_monochrome_filter;
    if (c > 0xFFFF) {
        recipe.color = 0;
        recipe.film = from_mode;
    } else if (c == 0x310) {
        recipe.film = FilmSimulation::sepia;
        recipe.color = 0;
    } else if ((c >= 0x300 && c <= 0x303) || (c >= 0x500 && c <= 0x503)) {
        recipe.film = c < 0x500 ? FilmSimulation::monochrome : FilmSimulation::acros;
        recipe.color = 0;
        // The low digit picks the filter: 0x502 is Acros with digit 2, filter 0; 0x300 is
        // Monochrome with no filter.
        recipe.monochrome_filter = filter_of_digit(c & 0xF);
    } else {
        recipe.film = from_mode;
        recipe.color = color_of_code(c);
    }
    return recipe;
}

}  // namespace

std::optional<Recipe> parse_recipe(std::span<const std::uint8_t> bytes) {
    std::span<const std::uint8_t> jpeg = bytes;
    if (bytes.size() >= raf_magic.size() && std::memcmp(bytes.data(), raf_magic.data(), raf_magic.size()) == 0) {
        const auto header = parse_raf_header(bytes);
        if (!header) return std::nullopt;
        // Summed in 64 bits, since two 32-bit fields could wrap and pass the test.
        const std::uint64_t end = std::uint64_t{header->jpeg_offset} + header->jpeg_length;
        if (end > bytes.size() || header->jpeg_length < 2) return std::nullopt;
        jpeg = bytes.subspan(header->jpeg_offset, header->jpeg_length);
    } else if (bytes.size() < 2) {
        return std::nullopt;
    }

    const auto payload = find_exif_payload(jpeg);
    if (!payload || payload->size() < 8) return std::nullopt;
    // Offsets in the TIFF data count from its byte-order mark, so the six signature bytes are cut
    // off first.
    const auto tiff = payload->subspan(6);
    if (tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M')) return std::nullopt;
    TiffCursor cursor(tiff, 0, tiff[0] == 'M');
    if (tiff.size() < 8) return std::nullopt;

    const auto ifd0 = u32_at(cursor, 4);
    if (!ifd0) return std::nullopt;
    const auto exif_pointer = first_with_tag(ifd::read_entries(cursor, *ifd0), tag_exif_ifd);
    if (!exif_pointer) return std::nullopt;
    const auto exif_offset = u32_at(cursor, exif_pointer->value_position);
    if (!exif_offset) return std::nullopt;

    const auto note_entry = first_with_tag(ifd::read_entries(cursor, *exif_offset), tag_maker_note);
    if (!note_entry) return std::nullopt;
    const auto note_offset = u32_at(cursor, note_entry->value_position);
    if (!note_offset) return std::nullopt;
    // The entry's count is used as the note's length in bytes. Eight are needed for the signature
    // and twelve for the IFD offset after it.
    const std::uint64_t length = note_entry->count;
    if (std::uint64_t{*note_offset} + length > tiff.size() || length < 8) return std::nullopt;
    const auto note = tiff.subspan(*note_offset, static_cast<std::size_t>(length));
    if (std::memcmp(note.data(), "FUJIFILM", 8) != 0) return std::nullopt;
    if (note.size() < 12) return std::nullopt;
    return decode_maker_note(note);
}

}  // namespace vantrel_vendors::fujifilm::jpeg
