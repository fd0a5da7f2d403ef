#pragma once
// Hand-made PNG files for the fill tests: any header, any rows, optional damage.
#include <zlib.h>

#include <algorithm>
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

// A PNG file of the header's values around one IDAT of `stream` (a zlib stream).
inline std::vector<std::uint8_t> file(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t color,
                                      bool interlaced, const std::vector<std::uint8_t>& stream,
                                      const std::vector<std::uint8_t>& palette = {}) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, color, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk(out, "IHDR", ihdr);
    if (!palette.empty()) chunk(out, "PLTE", palette);
    chunk(out, "IDAT", stream);
    chunk(out, "IEND", {});
    return out;
}

inline std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    return packed;
}

inline std::size_t channels_of(std::uint8_t color) { return color == 2 ? 3 : color == 4 ? 2 : color == 6 ? 4 : 1; }

// `rows` are the raw sample bytes, row after row, without filter bytes; `row_bytes` per row.
inline std::vector<std::uint8_t> make(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t color,
                                      const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                                      const std::vector<std::uint8_t>& palette = {}) {
    std::vector<std::uint8_t> raw;
    for (std::size_t r = 0; row_bytes > 0 && r * row_bytes < rows.size(); ++r) {
        raw.push_back(0);
        raw.insert(raw.end(), rows.begin() + static_cast<long>(r * row_bytes), rows.begin() + static_cast<long>((r + 1) * row_bytes));
    }
    return file(width, height, depth, color, false, deflated(raw), palette);
}

// Raw deflate of `unit`, ending on a full flush: a piece that may be repeated and joined to other
// such pieces, whatever came before it.
inline std::vector<std::uint8_t> deflate_piece(const std::vector<std::uint8_t>& unit, int flush = Z_FULL_FLUSH) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(unit.size())) + 16);
    z.next_in = const_cast<Bytef*>(unit.data());
    z.avail_in = static_cast<uInt>(unit.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// A zlib stream of `count` copies of `unit` then `zeros` zero bytes, made without deflating all of
// it: one piece per distinct unit, repeated. Gigabytes of rows cost kilobytes and milliseconds.
// Unless `ends`, the stream stops there without its last block and checksum.
inline std::vector<std::uint8_t> repeated_stream(const std::vector<std::uint8_t>& unit, std::uint64_t count, std::uint64_t zeros,
                                                 bool ends = true) {
    std::vector<std::uint8_t> out = {0x78, 0xDA};
    uLong adler = adler32(0, nullptr, 0);
    auto repeat = [&](const std::vector<std::uint8_t>& u, std::uint64_t n) {
        if (n == 0 || u.empty()) return;
        const auto piece = deflate_piece(u);
        const uLong one = adler32(adler32(0, nullptr, 0), u.data(), static_cast<uInt>(u.size()));
        for (std::uint64_t i = 0; i < n; ++i) {
            out.insert(out.end(), piece.begin(), piece.end());
            adler = adler32_combine(adler, one, static_cast<z_off_t>(u.size()));
        }
    };
    // Whole units of about 1 MiB, then what is left.
    const std::uint64_t per = std::max<std::uint64_t>(1, (std::uint64_t{1} << 20) / std::max<std::size_t>(unit.size(), 1));
    std::vector<std::uint8_t> block;
    for (std::uint64_t i = 0; i < std::min(per, count); ++i) block.insert(block.end(), unit.begin(), unit.end());
    repeat(block, count / per);
    block.clear();
    for (std::uint64_t i = 0; i < count % per; ++i) block.insert(block.end(), unit.begin(), unit.end());
    repeat(block, 1);
    repeat(std::vector<std::uint8_t>(std::size_t{1} << 20), zeros >> 20);
    repeat(std::vector<std::uint8_t>(zeros & ((1u << 20) - 1)), 1);
    if (!ends) return out;
    const auto end = deflate_piece({}, Z_FINISH);
    out.insert(out.end(), end.begin(), end.end());
    put32(out, static_cast<std::uint32_t>(adler));
    return out;
}

struct Flat {
    std::uint8_t color = 0;         // 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA
    std::uint64_t trailing = 0;     // zero bytes in the stream after the rows
    bool ends = true;               // the stream has its end
    bool interlaced = false;        // the rows held are rows of the first pass
};

// An 8-bit PNG of one value in every sample that holds its first `rows` rows.
inline std::vector<std::uint8_t> flat(std::uint32_t width, std::uint32_t height, std::uint8_t value, std::uint32_t rows,
                                      Flat how = {}) {
    const std::size_t across = how.interlaced ? (std::size_t{width} + 7) / 8 : width;
    std::vector<std::uint8_t> row(1 + across * channels_of(how.color), value);
    row[0] = 0;
    return file(width, height, 8, how.color, how.interlaced, repeated_stream(row, rows, how.trailing, how.ends));
}

// An 8-bit Adam7-interlaced PNG of the samples (`channels` a pixel, row by row): each pass's
// rows, unfiltered, one pass after another.
inline std::vector<std::uint8_t> interlaced(std::uint32_t width, std::uint32_t height, std::uint8_t color,
                                            const std::vector<std::uint8_t>& samples) {
    const std::size_t channels = channels_of(color);
    static constexpr std::uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr std::uint32_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    std::vector<std::uint8_t> raw;
    for (int p = 0; p < 7; ++p) {
        if (x0[p] >= width || y0[p] >= height) continue;
        for (std::uint32_t y = y0[p]; y < height; y += dy[p]) {
            raw.push_back(0);
            for (std::uint32_t x = x0[p]; x < width; x += dx[p])
                for (std::size_t c = 0; c < channels; ++c) raw.push_back(samples[(std::size_t{y} * width + x) * channels + c]);
        }
    }
    return file(width, height, 8, color, true, deflated(raw));
}

inline std::vector<std::uint8_t> grey(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    return make(width, height, 8, 0, pixels, width);
}

}  // namespace png_fixture
