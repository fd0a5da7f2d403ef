// Maker notes: a maker-specific header in front of a directory whose offsets follow the
// maker's own rule.
#include "base/log.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <string_view>

namespace brisco::formats::tiff {
namespace {

constexpr std::uint16_t MAKER_NOTE = 37500;

bool starts_with(Slice d, std::string_view prefix) {
    return d.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), d.begin(),
                                                    [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

// The bounds are checked before the bytes are read, so a note too short to hold the pair does not
// match.
bool pair_at(Slice d, std::size_t at, char a, char b) {
    return at + 2 <= d.size() && d[at] == std::uint8_t(a) && d[at + 1] == std::uint8_t(b);
}

TiffError too_short(std::size_t len, std::size_t needed) {
    return TiffError::general(fmt::format("MakerNote of {} bytes is shorter than its header ({} bytes)", len, needed));
}

}  // namespace

// A directory without the entry gives an empty optional, which callers can tell from an error.
// Otherwise the note's first bytes decide where its directory starts, its byte order and its
// offset rule.
TiffResult<std::optional<Ifd>> Ifd::parse_makernote(Cursor& c, bool relative_to_directory) const {
    const TiffEntry* entry = get_entry(MAKER_NOTE);
    if (!entry) return std::nullopt;
    if (!entry->offset) return std::unexpected(TiffError::general("MakerNote entry has no offset"));
    const std::uint32_t e = *entry->offset;
    base::log::debug("brisco::formats::tiff::ifd", "Makernote offset: {}", e);
    if (entry->value.kind() != Value::Kind::Undefined)
        return std::unexpected(TiffError::general("EXIF makernote has unknown type"));
    const Slice d = entry->value.get_data();

    std::uint32_t s = 0;
    // "OLYMPUS" also begins with "OLYMP", so the longer text is tested here too: it gives a
    // 12-byte header, the shorter one 8.
    if (starts_with(d, "OLYMP")) s = starts_with(d, "OLYMPUS") ? 12 : 8;
    if (starts_with(d, "EPSON")) s += 8;
    if (starts_with(d, "FUJIFILM")) s += 12;
    if (starts_with(d, "SONY DSC ")) s += 12;
    // The length is passed because the literal holds a NUL byte, where a plain C string would end.
    if (starts_with(d, std::string_view("AOC\0", 4))) s += 4;

    TiffResult<Ifd> parsed = std::unexpected(TiffError::general(""));
    if (starts_with(d, "PENTAX")) {
        if (d.size() < s + 10) return std::unexpected(too_short(d.size(), s + 10));
        const Endian order = pair_at(d, s + 8, 'I', 'I') ? Endian::Little : Endian::Big;
        // The order mark sits at bytes 8 and 9, and the directory follows it at e + 10.
        parsed = parse(c, e + 10, base, static_cast<std::int32_t>(e), order, {});
    } else if (starts_with(d, std::string_view("Nikon\0\x02", 7))) {
        // The order mark at bytes 10 and 11 opens an embedded header, and the base moves there:
        // with base 0 and e = 1000 the directory is read at 1010 + 8 = 1018.
        if (d.size() < s + 12) return std::unexpected(too_short(d.size(), s + 12));
        const Endian order = pair_at(d, s + 10, 'I', 'I') ? Endian::Little : Endian::Big;
        // The directory offset in the embedded header is not read: 8 is assumed.
        parsed = parse(c, 8, base + e + 10, 0, order, {});
    } else {
        std::uint32_t p = s;
        if (d.size() < std::size_t(p) + 2) return std::unexpected(too_short(d.size(), std::size_t(p) + 2));
        // Without an order mark the note keeps the byte order of the directory that holds it.
        Endian order = endian;
        if (pair_at(d, p, 'I', 'I')) {
            order = Endian::Little;
            p += 2;
        }
        if (pair_at(d, p, 'M', 'M')) {
            order = Endian::Big;
            p += 2;
        }
        // Here p is past the header and any order mark, so e + p is where the directory starts.
        const std::int32_t c_corr = relative_to_directory ? static_cast<std::int32_t>(e + p) : corr;
        parsed = parse(c, e + p, base, c_corr, order, {});
    }
    if (!parsed) return std::unexpected(parsed.error());
    return std::optional<Ifd>(std::move(*parsed));
}

}  // namespace brisco::formats::tiff
