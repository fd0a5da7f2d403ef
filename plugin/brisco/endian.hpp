/*
 * Assembles unsigned integers byte by byte from a pointer, so neither the host's byte order nor
 * the pointer's alignment affects the result.
 */
#pragma once
// Byte order of multi-byte numbers and loads of unaligned numbers in either order.
#include <cstdint>
#include <cstring>

namespace brisco {

enum class Endian { Little, Big };

inline std::uint16_t load_u16(const std::uint8_t* p, Endian e) {
    return e == Endian::Little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                               : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t load_u32(const std::uint8_t* p, Endian e) {
    // Each byte is widened before its shift, so a p[3] of 0x80 or more never reaches the sign bit
    // of an int.
    if (e == Endian::Little)
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

inline std::uint64_t load_u64(const std::uint8_t* p, Endian e) {
    // Both halves are read in order e, which then decides the high one: 01 followed by seven zero
    // bytes gives a = 1, b = 0 and the result 1 for Little.
    std::uint64_t a = load_u32(p, e), b = load_u32(p + 4, e);
    return e == Endian::Little ? (b << 32) | a : (a << 32) | b;
}

}  // namespace brisco
