#pragma once
// Writing small TIFFs with libtiff and changing fields of their first directory in place: forged
// sizes, strips moved past the file's end, a tag taken away.
#include <tiffio.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace tiff_edit {

using Bytes = std::vector<std::uint8_t>;

// The file that `write` makes with libtiff at `path`, read back.
inline Bytes written(const std::filesystem::path& path, const std::function<void(TIFF*)>& write) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    write(tiff);
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::uint32_t u16(const Bytes& b, std::size_t at) { return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8; }
inline std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// Where the entry of `tag` in the first directory of a little-endian classic TIFF starts.
inline std::size_t entry(const Bytes& b, std::uint16_t tag) {
    const std::size_t ifd = u32(b, 4);
    for (std::size_t i = 0, n = u16(b, ifd); i < n; ++i)
        if (u16(b, ifd + 2 + 12 * i) == tag) return ifd + 2 + 12 * i;
    ADD_FAILURE() << "no tag " << tag;
    return 0;
}

// The `index`th value of a SHORT or LONG entry set to `value`, inline or where the entry points.
inline void set(Bytes& b, std::uint16_t tag, std::uint32_t value, std::uint32_t index = 0) {
    const std::size_t e = entry(b, tag);
    const std::size_t width = u16(b, e + 2) == TIFF_SHORT ? 2 : 4;
    const std::size_t at = u32(b, e + 4) * width <= 4 ? e + 8 : u32(b, e + 8);
    for (std::size_t k = 0; k < width; ++k) b[at + index * width + k] = std::uint8_t(value >> (8 * k));
}

inline std::uint32_t get(const Bytes& b, std::uint16_t tag, std::uint32_t index = 0) {
    const std::size_t e = entry(b, tag);
    const std::size_t width = u16(b, e + 2) == TIFF_SHORT ? 2 : 4;
    const std::size_t at = u32(b, e + 4) * width <= 4 ? e + 8 : u32(b, e + 8);
    return width == 2 ? u16(b, at + index * 2) : u32(b, at + index * 4);
}

// The entry of `tag` renamed `other` (a tag that keeps the directory in order), so that the
// reader finds no `tag`.
inline void rename(Bytes& b, std::uint16_t tag, std::uint16_t other) {
    const std::size_t e = entry(b, tag);
    b[e] = std::uint8_t(other), b[e + 1] = std::uint8_t(other >> 8);
}

}  // namespace tiff_edit
