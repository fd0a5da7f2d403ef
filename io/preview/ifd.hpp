#pragma once
// Just enough of a TIFF directory to find embedded previews: entries with their four value
// bytes as stored, read with exact positioned reads that never go past the file's end.
#include "vendors/fujifilm/file.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel_io::preview {

using PreviewFile = vantrel_vendors::fujifilm::ReadOnlyFile;

inline constexpr std::uint16_t max_ifd_entries = 1000;

struct IfdEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::array<std::uint8_t, 4> value_bytes{};  // in file order

    // SHORT takes the first two bytes, every other type all four, in the given byte order.
    std::uint32_t value(bool little_endian) const;
};

struct Ifd {
    std::vector<IfdEntry> entries;
    std::uint32_t next = 0;  // 0: none

    // The first entry with this tag.
    const IfdEntry* find(std::uint16_t tag) const;
};

// Exactly `length` bytes at `offset`; none when the file ends first or the read fails. The
// length is checked against the file before anything is allocated.
std::optional<std::vector<std::uint8_t>> read_at(const PreviewFile& file, std::uint64_t offset, std::uint64_t length);

std::uint16_t load_u16(std::span<const std::uint8_t> b, std::size_t at, bool little_endian);
std::uint32_t load_u32(std::span<const std::uint8_t> b, std::size_t at, bool little_endian);

// The IFD stored at base + offset: none when unreadable or when it claims 0 or more than
// 1,000 entries.
std::optional<Ifd> read_ifd(const PreviewFile& file, std::uint64_t base, bool little_endian, std::uint64_t offset);

}  // namespace vantrel_io::preview
