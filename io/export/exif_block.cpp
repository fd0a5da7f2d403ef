/*
 * Lays out a field list as a block of up to three directories followed by the values too long for
 * their entries. write_exif_block sorts fields into directories and encodes them, then computes
 * every directory's offset, and only then writes, because the first directory links forward to the
 * others. Entries hold absolute offsets from the start of the block, so the size pass and the
 * writing pass must agree on lengths and padding. exif_block wraps this for the exporters and
 * turns failure into a missing block.
 */
#include "io/export/exif_block.hpp"

#include "base/log.hpp"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <type_traits>

namespace vantrel_io::export_ {
namespace {

constexpr std::uint16_t exif_pointer = 34665;
constexpr std::uint16_t gps_pointer = 34853;

// A value as its TIFF type, element count and little-endian bytes.
struct Encoded {
    std::uint16_t type = 0;
    // Wider than the 32 bits the file has, so that encode can detect a list that is too long
    // before the count is narrowed.
    std::uint64_t count = 0;
    std::vector<std::uint8_t> bytes;
};

// Appends the value low byte first, whatever the machine's own byte order: the 16-bit 0x0102
// becomes 02 01. Copying the bits into an unsigned integer of the same width keeps floats and
// negative numbers intact.
template <class T>
void put(std::vector<std::uint8_t>& out, T v) {
    using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
                                                      std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>, T>>;
    U u;
    std::memcpy(&u, &v, sizeof u);
    for (std::size_t i = 0; i < sizeof u; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The numbers passed as types are TIFF's type codes. The count is in elements, so a rational
// counts once for its eight bytes, while text counts its bytes. An Unknown value fails because its
// data was never kept.
base::Result<Encoded> encode(const exif::Value& value) {
    Encoded e;
    auto list = [&](std::uint16_t type, const auto& elements) {
        e.type = type;
        e.count = elements.size();
        for (auto v : elements) put(e.bytes, v);
    };
    if (const auto* v = std::get_if<exif::Byte>(&value)) list(1, v->elements);
    else if (const auto* v = std::get_if<exif::Ascii>(&value)) {
        e.type = 2;
        for (const auto& s : v->elements) {
            e.bytes.insert(e.bytes.end(), s.begin(), s.end());
            e.bytes.push_back(0);
        }
        // Each string ends in a NUL that is counted: "A" and "B" give four bytes. An empty list
        // still becomes one NUL, so text never has count 0.
        if (e.bytes.empty()) e.bytes.push_back(0);
        e.count = e.bytes.size();
    } else if (const auto* v = std::get_if<exif::Short>(&value)) list(3, v->elements);
    else if (const auto* v = std::get_if<exif::Long>(&value)) list(4, v->elements);
    else if (const auto* v = std::get_if<exif::RationalList>(&value)) {
        e.type = 5;
        e.count = v->elements.size();
        for (auto r : v->elements) {
            put(e.bytes, r.num);
            put(e.bytes, r.denom);
        }
    } else if (const auto* v = std::get_if<exif::SByte>(&value)) list(6, v->elements);
    else if (const auto* v = std::get_if<exif::Undefined>(&value)) list(7, v->elements);
    else if (const auto* v = std::get_if<exif::SShort>(&value)) list(8, v->elements);
    else if (const auto* v = std::get_if<exif::SLong>(&value)) list(9, v->elements);
    else if (const auto* v = std::get_if<exif::SRationalList>(&value)) {
        e.type = 10;
        e.count = v->elements.size();
        for (auto r : v->elements) {
            put(e.bytes, r.num);
            put(e.bytes, r.denom);
        }
    } else if (const auto* v = std::get_if<exif::Float>(&value)) list(11, v->elements);
    else if (const auto* v = std::get_if<exif::Double>(&value)) list(12, v->elements);
    else return base::fail(fmt::format("a value of unknown type {}", std::get<exif::Unknown>(value).type));
    if (e.count > std::numeric_limits<std::uint32_t>::max()) return base::fail("a value with too many elements");
    return e;
}

struct Entry {
    std::uint16_t tag = 0;
    Encoded value;
    // For the links to the sub-directories: which one this entry points at.
    int link = -1;
};

using Directory = std::vector<Entry>;

// Overwrites four bytes in place, low byte first, where put appends; the caller must have made
// room up to `at + 4`.
void put_at(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

base::Result<std::vector<std::uint8_t>> write_exif_block(const metadata::FieldList& fields) {
    // 0 the first directory, 1 Exif, 2 GPS. A tag that occurs twice in a directory keeps its first value.
    Directory dirs[3];
    for (const exif::Field& field : fields) {
        int d;
        switch (field.tag.context) {
            case exif::Context::tiff: d = 0; break;
            case exif::Context::exif: d = 1; break;
            case exif::Context::gps: d = 2; break;
            default: return base::fail(fmt::format("tag {} of the interoperability directory", field.tag.number));
        }
        // Pointer tags copied from a source hold offsets into that source. The block makes its own
        // links below, and keeping these would also duplicate the tags.
        if (d == 0 && (field.tag.number == exif_pointer || field.tag.number == gps_pointer)) continue;
        // Tested before encoding, so a later duplicate can't fail the block even if its value is
        // unwritable.
        if (std::any_of(dirs[d].begin(), dirs[d].end(), [&](const Entry& e) { return e.tag == field.tag.number; }))
            continue;
        auto encoded = encode(field.value);
        if (!encoded) return std::unexpected(encoded.error().context(fmt::format("tag {}", field.tag.number)));
        dirs[d].push_back(Entry{field.tag.number, std::move(*encoded)});
    }
    // The links must be added before sizes are computed and entries sorted, since they take up
    // room in the first directory and have their place in its tag order. Their four zero bytes are
    // a placeholder that keeps the value inside the entry.
    for (int d : {1, 2}) {
        if (dirs[d].empty()) continue;
        Encoded link{4, 1, {0, 0, 0, 0}};
        dirs[0].push_back(Entry{d == 1 ? exif_pointer : gps_pointer, std::move(link), d});
    }
    for (const auto& dir : dirs)
        if (dir.size() > 0xFFFF) return base::fail("a directory with more than 65535 fields");
    for (auto& dir : dirs)
        std::stable_sort(dir.begin(), dir.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });

    // Directories one after the other, then the values that don't fit in an entry.
    std::uint64_t dir_at[3] = {};
    // The header takes 8 bytes; a directory takes 2 for its count, 12 per entry and 4 for the next
    // link. Five entries make 66 bytes, so the directory after them starts at 74. The first
    // directory is written even when empty, because the header points at it.
    std::uint64_t at = 8;
    for (int d = 0; d < 3; ++d) {
        if (d > 0 && dirs[d].empty()) continue;
        dir_at[d] = at;
        at += 2 + 12 * dirs[d].size() + 4;
    }
    // Long values are rounded up to an even length: 7 bytes take 8, and 8 stay 8. As `at` is even,
    // this matches the padding added after each value while writing.
    std::uint64_t data_size = 0;
    for (const auto& dir : dirs)
        for (const auto& e : dir)
            if (e.value.bytes.size() > 4) data_size += (e.value.bytes.size() + 1) & ~std::uint64_t{1};
    if (at + data_size > std::numeric_limits<std::uint32_t>::max()) return base::fail("the metadata exceeds 4 GiB");

    // Directories are filled in place and long values appended behind them, so out.size() is the
    // next value's offset. The zero fill also supplies the unused bytes of short values.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(at));
    out.reserve(static_cast<std::size_t>(at + data_size));
    // Little-endian mark, the TIFF number 42 and the offset 8 of the first directory.
    const std::uint8_t header[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    std::memcpy(out.data(), header, 8);
    for (int d = 0; d < 3; ++d) {
        if (d > 0 && dirs[d].empty()) continue;
        std::size_t p = static_cast<std::size_t>(dir_at[d]);
        out[p] = static_cast<std::uint8_t>(dirs[d].size());
        out[p + 1] = static_cast<std::uint8_t>(dirs[d].size() >> 8);
        p += 2;
        for (const Entry& e : dirs[d]) {
            out[p] = static_cast<std::uint8_t>(e.tag);
            out[p + 1] = static_cast<std::uint8_t>(e.tag >> 8);
            out[p + 2] = static_cast<std::uint8_t>(e.value.type);
            out[p + 3] = static_cast<std::uint8_t>(e.value.type >> 8);
            put_at(out, p + 4, static_cast<std::uint32_t>(e.value.count));
            if (e.link >= 0) {
                put_at(out, p + 8, static_cast<std::uint32_t>(dir_at[e.link]));
            } else if (e.value.bytes.size() <= 4) {
                std::memcpy(&out[p + 8], e.value.bytes.data(), e.value.bytes.size());
            } else {
                // The offset must be taken before the insert moves the end.
                put_at(out, p + 8, static_cast<std::uint32_t>(out.size()));
                out.insert(out.end(), e.value.bytes.begin(), e.value.bytes.end());
                if (out.size() % 2) out.push_back(0);
            }
            p += 12;
        }
        // The next-directory link stays 0: the block holds no thumbnail.
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> exif_block(const metadata::FieldList& fields) {
    if (fields.empty()) return std::nullopt;
    auto block = write_exif_block(fields);
    // Metadata that can't be written doesn't stop the export; the caller just gets no block.
    if (!block) {
        base::log::warn(metadata_target, "Exported without metadata: couldn't write its Exif ({})", block.error().full());
        return std::nullopt;
    }
    return std::move(*block);
}

}  // namespace vantrel_io::export_
