#pragma once
// Hand-made PNG files for the fill tests: any header, any rows, optional damage.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace png_fixture {

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

// `rows` are the raw sample bytes, row after row, without filter bytes; `row_bytes` per row.
inline std::vector<std::uint8_t> make(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t color,
                                      const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                                      const std::vector<std::uint8_t>& palette = {}) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, color, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (!palette.empty()) chunk(out, "PLTE", palette);
    std::vector<std::uint8_t> raw;
    for (std::size_t r = 0; row_bytes > 0 && r * row_bytes < rows.size(); ++r) {
        raw.push_back(0);
        raw.insert(raw.end(), rows.begin() + static_cast<long>(r * row_bytes), rows.begin() + static_cast<long>((r + 1) * row_bytes));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

inline std::vector<std::uint8_t> grey(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    return make(width, height, 8, 0, pixels, width);
}

}  // namespace png_fixture
