/*
 * Reads a tree of little-endian heaps into nested CiffIfd objects. The last 4 bytes of a heap say
 * where its record table lies; each record either holds its data itself, points to data in the
 * heap, or names a sub-heap that is read the same way. decode proves that a record and its data
 * lie inside the file before anything is read or copied from there. One Walk carries the limits on
 * records and copied bytes through the whole tree.
 */
#include "brisco/formats/ciff/ciff.hpp"

#include "base/unicode.hpp"
#include "brisco/cursor.hpp"
#include "brisco/endian.hpp"

#include <fmt/format.h>

#include <optional>

namespace brisco::formats::ciff {
namespace {

constexpr std::uint64_t RECORD_SIZE = 10;

std::uint16_t u16_at(Bytes b, std::uint64_t at) { return load_u16(b.data() + at, Endian::Little); }
std::uint32_t u32_at(Bytes b, std::uint64_t at) { return load_u32(b.data() + at, Endian::Little); }

// Written without offset + count, which could wrap. The first test keeps the subtraction from
// going below zero.
bool inside(Bytes b, std::uint64_t offset, std::uint64_t count) {
    return offset <= b.size() && count <= b.size() - offset;
}

// The record's fields; its data is copied only when asked, so sub-heaps that read well are
// never copied whole.
std::expected<CiffEntry, std::string> decode(Bytes file, std::uint64_t heap_start, std::uint64_t record,
                                             bool copy) {
    if (!inside(file, record, RECORD_SIZE))
        return std::unexpected(fmt::format("CIFF: record at {} lies outside the file", record));
    const std::uint16_t word = u16_at(file, record);
    CiffEntry e;
    // The type bits are part of the tag, so the two masks overlap: the word 0x5029 gives tag
    // 0x1029, typ 0x1000 and, from its top two bits, the location 0x4000.
    e.tag = word & 0x3FFF;
    e.typ = word & 0x3800;
    switch (word & 0xC000) {
        case 0x0000:
            e.byte_size = u32_at(file, record + 2);
            e.data_offset = heap_start + u32_at(file, record + 6);
            break;
        case 0x4000:
            // Here the 8 bytes behind the tag word are the data itself, in place of a size and an
            // offset.
            e.byte_size = 8;
            e.data_offset = record + 2;
            break;
        default: return std::unexpected(fmt::format("CIFF: Don't know about data location {:x}", word & 0xC000));
    }
    if (!inside(file, e.data_offset, e.byte_size))
        return std::unexpected(fmt::format("CIFF: data of tag 0x{:04x} ({} bytes at {}) lies outside the file",
                                           e.tag, e.byte_size, e.data_offset));
    switch (e.typ) {
        // Division drops an incomplete last element: 5 bytes of Short count as 2.
        case Short: e.count = e.byte_size / 2; break;
        case Long: case Mix: case Sub1: case Sub2: e.count = e.byte_size / 4; break;
        default: e.count = e.byte_size; break;
    }
    if (copy) {
        const auto* p = file.data() + e.data_offset;
        e.data.assign(p, p + e.byte_size);
    }
    return e;
}

// State of one read of a heap tree. The counters are shared by all levels, so many small sub-heaps
// can't add up to more than the limits.
struct Walk {
    // Must stay the first member: the default of bytes_left is computed from it, and members are
    // initialised in the order of declaration.
    Bytes file;
    std::uint64_t records_left = CiffIfd::MAX_RECORDS;
    std::uint64_t bytes_left = Cursor::default_budget(file.size());
    // Set once a limit is reached: the whole read fails, even where a failed sub-heap would
    // otherwise be kept as an entry.
    std::optional<std::string> exhausted;

    bool copy(CiffEntry& e) {
        // Many records may point at the same bytes, so the copies could add up to far more than
        // the file's size without this budget.
        if (e.byte_size > bytes_left) {
            exhausted = "CIFF: heap tree exceeds the copy budget of the file";
            return false;
        }
        bytes_left -= e.byte_size;
        const auto* p = file.data() + e.data_offset;
        e.data.assign(p, p + e.byte_size);
        return true;
    }

    std::expected<CiffIfd, std::string> heap(std::uint64_t start, std::uint64_t end, std::uint16_t depth) {
        if (start > end || end > file.size() || end - start < 4)
            return std::unexpected(fmt::format("CIFF: heap {}..{} lies outside the file", start, end));
        // The stored offset counts from the heap's start. Example: a heap 26..126 with 70 in bytes
        // 122 to 125 has its table at 96, the record count at 96 and 97, and the first record at
        // 98.
        const std::uint64_t table = start + u32_at(file, end - 4);
        // The order matters: only after the second test can end - 4 - table be formed without
        // wrapping.
        if (table < start || table > end - 4 || end - 4 - table < 2)
            return std::unexpected(fmt::format("CIFF: record table at {} lies outside its heap", table));
        const std::uint16_t count = u16_at(file, table);
        if (count * RECORD_SIZE > end - table - 2)
            return std::unexpected(fmt::format("CIFF: {} records don't fit in their heap", count));
        if (count > records_left) {
            exhausted = "CIFF: heap tree holds too many records";
            return std::unexpected(*exhausted);
        }
        // Taken off before the descent, so sub-heaps draw on what remains. A sub-heap that fails
        // later doesn't give its records back.
        records_left -= count;

        CiffIfd out;
        for (std::uint16_t i = 0; i < count; ++i) {
            auto e = decode(file, start, table + 2 + i * RECORD_SIZE, false);
            if (!e) return std::unexpected(e.error());
            if (e->is_sub_heap()) {
                // Beyond the depth limit a sub-heap is left out without an error, neither as a
                // heap nor as an entry.
                if (depth > CiffIfd::MAX_DEPTH) continue;
                auto sub = heap(e->data_offset, e->data_offset + e->byte_size, depth + 1);
                // Tested before sub, because a reached limit must end the whole read. Any other
                // failure falls through, and the sub-heap is kept as an entry with its raw bytes.
                if (exhausted) return std::unexpected(*exhausted);
                if (sub) {
                    out.sub_ifds.push_back(std::move(*sub));
                    continue;
                }
            }
            if (!copy(*e)) return std::unexpected(*exhausted);
            const std::uint16_t tag = e->tag;
            // When a tag repeats within a heap, the last record wins.
            out.entries.insert_or_assign(tag, std::move(*e));
        }
        return out;
    }
};

}  // namespace

std::expected<CiffEntry, std::string> CiffEntry::create(Bytes file, std::uint64_t heap_start, std::uint64_t record) {
    return decode(file, heap_start, record, true);
}

std::expected<std::uint32_t, std::string> CiffEntry::get_u32(std::size_t i) const {
    std::uint64_t width = 0;
    switch (typ) {
        case Byte: width = 1; break;
        case Short: width = 2; break;
        case Long: case Mix: case Sub1: case Sub2: width = 4; break;
        default: return std::unexpected(fmt::format("Trying to read typ {} for a u32", typ));
    }
    // Comparing with the number of whole elements refuses a partial last one and avoids a product
    // i * width that could overflow. Eight bytes of Short allow i from 0 to 3.
    if (i >= data.size() / width)
        return std::unexpected(fmt::format("CIFF: element {} of tag 0x{:04x} is past its {} bytes", i, tag, data.size()));
    const std::uint8_t* p = data.data() + i * width;
    if (width == 1) return *p;
    if (width == 2) return load_u16(p, Endian::Little);
    return load_u32(p, Endian::Little);
}

std::vector<std::string> CiffEntry::get_strings() const {
    const std::string text = base::lossy_utf8({reinterpret_cast<const char*>(data.data()), data.size()});
    std::vector<std::string> out;
    std::size_t from = 0;
    // Each NUL ends a string, so "a\0\0b\0" gives "a", an empty string and "b". A NUL at the very
    // end adds nothing more, and a last string without one is kept.
    while (from < text.size()) {
        const std::size_t nul = text.find('\0', from);
        if (nul == std::string::npos) {
            out.push_back(text.substr(from));
            break;
        }
        out.push_back(text.substr(from, nul - from));
        from = nul + 1;
    }
    return out;
}

std::expected<CiffIfd, std::string> CiffIfd::new_file(Bytes file) {
    // The heap's start is read from bytes 2 to 5, so 6 bytes are the least that will do. The root
    // heap runs to the end of the file.
    if (file.size() <= 5) return std::unexpected(std::string("CIFF: file too short"));
    return create(file, u32_at(file, 2), file.size(), 1);
}

std::expected<CiffIfd, std::string> CiffIfd::create(Bytes file, std::uint64_t start, std::uint64_t end,
                                                    std::uint16_t depth) {
    // Each call starts with fresh limits.
    Walk walk{file};
    return walk.heap(start, end, depth);
}

const CiffEntry* CiffIfd::find_entry(std::uint16_t tag) const {
    // A heap's own entries come before those of its sub-heaps, which are searched depth first in
    // record order. The pointer is valid only while this object lives unchanged.
    if (auto it = entries.find(tag); it != entries.end()) return &it->second;
    for (const auto& s : sub_ifds)
        if (const auto* e = s.find_entry(tag)) return e;
    return nullptr;
}

}  // namespace brisco::formats::ciff
