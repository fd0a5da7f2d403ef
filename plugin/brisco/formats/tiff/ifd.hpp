#pragma once
// A parsed TIFF directory: its entries by tag, the sub-directories its pointer tags named, the
// next pointer of its chain, and the base, correction and byte order its offsets follow.
//
// Damage is tolerated after the entry count: bad entries are skipped, five bad entries in a row
// or 4096 entries end the table, unreadable sub-directories are left out. Sub-directories are
// followed one level only and a root chain holds at most 11 further directories, so no file can
// make the reader loop or recurse.
#include "brisco/cursor.hpp"
#include "brisco/endian.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/entry.hpp"
#include "brisco/formats/tiff/error.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace brisco {
class RawSource;
}

namespace brisco::formats::tiff {

using Slice = std::span<const std::uint8_t>;

enum class DataMode { Strips, Tiles };

struct StripData {
    std::vector<Slice> strips;
    // One slice over all strips when each begins where the previous one ends.
    std::optional<Slice> contiguous;
};

class Ifd;

// The four bytes of an entry's value field, as stored.
struct EntryWord {
    std::array<std::uint8_t, 4> bytes;
    const TiffEntry* entry;
    Endian endian;
};

class Ifd {
public:
    static constexpr std::uint32_t MAX_ENTRIES = 4096;
    static constexpr int MAX_CONSECUTIVE_ERRORS = 5;
    static constexpr std::size_t MAX_CHAIN = 11;
    // Sub-directories followed per pointer tag; sound files name a handful.
    static constexpr std::size_t MAX_SUB_IFDS = 1024;

    std::vector<Ifd> chain;
    std::map<std::uint16_t, std::vector<Ifd>> sub;
    std::map<std::uint16_t, TiffEntry> entries;
    std::uint32_t offset = 0;
    std::uint32_t base = 0;
    std::int32_t corr = 0;
    std::uint32_t next_ifd = 0;
    Endian endian = Endian::Little;

    // The directory at base + offset; sub-directories of the listed tags are read one level deep.
    static TiffResult<Ifd> parse(Cursor& cursor, std::uint32_t offset, std::uint32_t base, std::int32_t corr,
                                 Endian endian, std::span<const std::uint16_t> sub_ifd_tags);
    // A TIFF header at `start` and the chain behind it (at most 11 further directories).
    static TiffResult<Ifd> parse_root(Cursor& cursor, std::uint32_t start, std::span<const std::uint16_t> sub_ifd_tags);
    // The maker-note directory of an EXIF directory; nothing when it has no MakerNote entry.
    TiffResult<std::optional<Ifd>> parse_makernote(Cursor& cursor, bool relative_to_directory) const;

    const TiffEntry* get_entry(std::uint16_t tag) const;
    bool has_entry(std::uint16_t tag) const { return entries.contains(tag); }
    const Ifd* get_sub_ifd(std::uint16_t tag) const;
    std::vector<const Ifd*> collect_with_tag(std::uint16_t tag) const;
    const TiffEntry* get_entry_recursive(std::uint16_t tag) const;
    TiffResult<std::optional<EntryWord>> read_entry_word(std::uint16_t tag, Cursor& cursor) const;
    void copy_entry(const std::map<std::uint16_t, TiffEntry>& source, std::uint16_t tag);

    // Directories of the list holding the tag, each followed by those of its own sub-directory
    // lists (one level).
    static std::vector<const Ifd*> find_ifds_with_tag(std::span<const Ifd> ifds, std::uint16_t tag);
    static const Ifd* find_makernote_ifd(std::span<const Ifd> ifds);

    // Strip and tile data: slices of the file's bytes, nothing copied.
    TiffResult<DataMode> data_mode() const;
    TiffResult<StripData> strip_data(const RawSource& file) const;
    bool contains_singlestrip_image() const;
    TiffResult<Slice> singlestrip_data(const RawSource& file) const;
    TiffResult<std::vector<Slice>> tile_data(const RawSource& file) const;
};

}  // namespace brisco::formats::tiff
