/*
 * Checks each range against the span before reading it, so callers can pass offsets taken straight
 * from a file and get an empty result when the data is too short.
 */
#pragma once
// Bounds-checked reads of integers from a byte span.
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel_io::exif {

// The subtraction can't wrap, since the first test comes before it. Zero bytes at the very end are
// held.
inline bool holds(std::span<const std::uint8_t> b, std::uint64_t at, std::uint64_t size) {
    return at <= b.size() && size <= b.size() - at;
}

inline std::optional<std::uint64_t> read_uint(std::span<const std::uint8_t> b, std::uint64_t at, std::size_t size,
                                              bool big_endian) {
    if (!holds(b, at, size)) return std::nullopt;
    std::uint64_t v = 0;
    // Bytes 12 34 give 0x1234 in big-endian order, else 0x3412. The size must not exceed 8.
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{b[at + i]} << (8 * (big_endian ? size - 1 - i : i));
    return v;
}

inline std::optional<std::uint16_t> read_u16(std::span<const std::uint8_t> b, std::uint64_t at, bool big_endian) {
    const auto v = read_uint(b, at, 2, big_endian);
    return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}

inline std::optional<std::uint32_t> read_u32(std::span<const std::uint8_t> b, std::uint64_t at, bool big_endian) {
    const auto v = read_uint(b, at, 4, big_endian);
    return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}

}  // namespace vantrel_io::exif
