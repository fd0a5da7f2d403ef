#pragma once
// Canon CIFF heaps: a tree of heaps, each ending with a table of 10-byte records. All numbers
// are little-endian.
//
// The walk is bounded twice: sub-heaps nest at most nine deep, and one walk reads at most
// MAX_RECORDS records and copies at most a budget of bytes, so sub-heap records that all name
// the same range can't make the work grow exponentially.
#include "brisco/byte_view.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace brisco::formats::ciff {

using Bytes = std::span<const std::uint8_t>;

// Data types: the tag word's bits 11-13, kept in place.
enum CiffDataType : std::uint16_t {
    Byte = 0x0000,
    Ascii = 0x0800,
    Short = 0x1000,
    Long = 0x1800,
    Mix = 0x2000,
    Sub1 = 0x2800,
    Sub2 = 0x3000,
    Unknown = 0x3800,
};

enum class CiffTag : std::uint16_t {
    MakeModel = 0x080A,
};

struct CiffEntry {
    // Bits 0-13 of the tag word (the type bits included).
    std::uint16_t tag = 0;
    // The tag word masked with 0x3800.
    std::uint16_t typ = 0;
    // Absolute position of the data in the file.
    std::uint64_t data_offset = 0;
    std::uint32_t byte_size = 0;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> data;

    // The record at `record` of the heap starting at `heap_start`.
    static std::expected<CiffEntry, std::string> create(Bytes file, std::uint64_t heap_start, std::uint64_t record);

    // Element i as u32; fails past the data and for text and type-7 entries.
    std::expected<std::uint32_t, std::string> get_u32(std::size_t i) const;
    // The text split at every NUL (a final NUL adds no empty piece).
    std::vector<std::string> get_strings() const;

    bool is_sub_heap() const { return typ == Sub1 || typ == Sub2; }
};

struct CiffIfd {
    static constexpr std::uint16_t MAX_DEPTH = 9;
    // Twice the records one full table can hold; real files have a few hundred.
    static constexpr std::uint64_t MAX_RECORDS = 1 << 17;

    std::map<std::uint16_t, CiffEntry> entries;
    std::vector<CiffIfd> sub_ifds;

    // The root heap of a CIFF file (more than 5 bytes).
    static std::expected<CiffIfd, std::string> new_file(Bytes file);
    // The heap [start, end) at `depth` (the root heap has depth 1).
    static std::expected<CiffIfd, std::string> create(Bytes file, std::uint64_t start, std::uint64_t end,
                                                      std::uint16_t depth);

    // Own entries first, then each sub-directory depth first.
    const CiffEntry* find_entry(std::uint16_t tag) const;
    const CiffEntry* find_entry(CiffTag tag) const { return find_entry(static_cast<std::uint16_t>(tag)); }
};

}  // namespace brisco::formats::ciff
