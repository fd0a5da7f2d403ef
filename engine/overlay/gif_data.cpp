/*
 * Walks a GIF from its header to its first picture and counts the pixels that picture's LZW codes
 * produce, without storing any. gif_data checks the canvas, passes over extensions and colour
 * tables, and hands the same Reader to coded_pixels once it stands at the image data. The Reader's
 * position is the only state they share, so reads must follow the file's order. Each failure is
 * returned as a text for the user.
 */
#include "engine/overlay/gif_data.hpp"

#include <array>
#include <cstring>

namespace irisel::overlay {
namespace {

class Reader {
public:
    explicit Reader(std::span<const std::byte> file) : file_(file) {}
    // at_ never passes the end as long as callers ask here first, which keeps the subtraction from
    // wrapping; u8, u16 and skip don't check for themselves.
    bool has(std::size_t n) const { return n <= file_.size() - at_; }
    std::uint8_t u8() { return static_cast<std::uint8_t>(file_[at_++]); }
    std::uint16_t u16() {
        const std::uint16_t v = static_cast<std::uint16_t>(u8());
        // Low byte first: 0x40 then 0x01 makes 320.
        return static_cast<std::uint16_t>(v | u8() << 8);
    }
    void skip(std::size_t n) { at_ += n; }

private:
    std::span<const std::byte> file_;
    std::size_t at_ = 0;
};

// Three bytes for each of 2^(n+1) colours, n being the low three bits: flags 0x81 give 3 << 2 = 12
// bytes, and without the top bit there is no table.
std::size_t colour_table_bytes(std::uint8_t flags) { return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0; }

// Skips an extension's sub-blocks up to their terminator.
bool skip_blocks(Reader& r) {
    while (r.has(1)) {
        const std::uint8_t length = r.u8();
        if (length == 0) return true;
        if (!r.has(length)) return false;
        r.skip(length);
    }
    return false;
}

constexpr const char* cut_short = "the file ends inside its image data";

// The pixels the picture's LZW codes make, followed as the small reader that draws it follows them
// (it wants a clear code first, and allows codes up to the next free entry), stopping once
// `wanted` are made.
std::expected<std::uint64_t, std::string> coded_pixels(Reader& r, std::uint64_t wanted) {
    if (!r.has(1)) return std::unexpected(cut_short);
    const unsigned min_size = r.u8();
    if (min_size > 12) return std::unexpected("its image data is damaged");
    const std::int32_t clear = 1 << min_size;
    // The length of each code's string; entries past 4095 can never be named by a 12-bit code.
    std::array<std::uint16_t, 8193> length{};
    for (std::int32_t c = 0; c < clear; ++c) length[c] = 1;
    // Codes clear and clear + 1 are reserved, so new strings start at clear + 2. A min_size of 2
    // gives clear 4, 3-bit codes, mask 7 and avail 6.
    std::int32_t size = static_cast<std::int32_t>(min_size) + 1, mask = (1 << size) - 1, avail = clear + 2, old = -1;
    bool first = true;
    std::uint32_t bits = 0;
    int valid = 0;
    std::size_t block = 0;
    std::uint64_t made = 0;
    while (made < wanted) {
        // Takes in one byte per turn until a whole code is buffered, lowest bits first. A code may
        // straddle two sub-blocks, so the leftover bits are kept when a new block starts.
        if (valid < size) {
            if (block == 0) {
                if (!r.has(1)) return std::unexpected(cut_short);
                block = r.u8();
                // An empty sub-block ends the data; the caller judges whether enough pixels were
                // made.
                if (block == 0) break;
            }
            if (!r.has(1)) return std::unexpected(cut_short);
            --block;
            bits |= std::uint32_t{r.u8()} << valid;
            valid += 8;
            continue;
        }
        const std::int32_t code = static_cast<std::int32_t>(bits & static_cast<std::uint32_t>(mask));
        bits >>= size;
        valid -= size;
        if (code == clear) {
            size = static_cast<std::int32_t>(min_size) + 1;
            mask = (1 << size) - 1;
            avail = clear + 2;
            old = -1;
            first = false;
        } else if (code == clear + 1) {
            break;
        } else if (code <= avail && !first) {
            if (old >= 0) {
                if (avail >= 8192) return std::unexpected("its image data is damaged");
                // The new entry is the previous string plus one pixel. It is written before
                // length[code] is read, because the code may name this very entry: after a clear
                // with min_size 2, codes 1 and 6 make 1 + 2 = 3 pixels.
                length[avail] = static_cast<std::uint16_t>(std::min(length[old] + 1, 65535));
                ++avail;
            } else if (code == avail) {
                // Right after a clear there is no previous string to build the next free entry
                // from.
                return std::unexpected("its image data is damaged");
            }
            made += length[code];
            // Codes widen once avail no longer fits: at 8, 3-bit codes become 4-bit. At 4096 the
            // width stays as it is.
            if ((avail & mask) == 0 && avail <= 0x0FFF) {
                ++size;
                mask = (1 << size) - 1;
            }
            old = code;
        } else {
            return std::unexpected("its image data is damaged");
        }
    }
    return made;
}

}  // namespace

std::expected<GifData, std::string> gif_data(std::span<const std::byte> file) {
    Reader r(file);
    // Covers the fixed reads down to skip(2): 6 + 2 + 2 + 1 + 2 bytes.
    if (!r.has(13)) return std::unexpected("the file is cut short");
    r.skip(6);
    GifData data;
    data.screen_width = r.u16();
    data.screen_height = r.u16();
    const std::uint8_t flags = r.u8();
    r.skip(2);
    if (data.screen_width == 0 || data.screen_height == 0) return std::unexpected("the image has no pixels");
    if (!r.has(colour_table_bytes(flags))) return std::unexpected("the file is cut short");
    r.skip(colour_table_bytes(flags));
    while (true) {
        if (!r.has(1)) return std::unexpected("the file ends before its picture");
        const std::uint8_t tag = r.u8();
        if (tag == 0x21) {
            if (!r.has(1)) return std::unexpected("the file ends before its picture");
            r.skip(1);  // the extension's label
            if (!skip_blocks(r)) return std::unexpected("the file ends before its picture");
            continue;
        }
        if (tag == 0x3B) return std::unexpected("the GIF holds no picture");
        if (tag != 0x2C) return std::unexpected("the GIF is damaged");
        if (!r.has(9)) return std::unexpected("the file ends before its picture");
        const std::uint32_t x = r.u16(), y = r.u16(), w = r.u16(), h = r.u16();
        const std::uint8_t picture_flags = r.u8();
        if (w == 0 || h == 0) return std::unexpected("the image has no pixels");
        if (x + w > data.screen_width || y + h > data.screen_height)
            return std::unexpected("its picture lies outside its canvas");
        if (!r.has(colour_table_bytes(picture_flags))) return std::unexpected("the file ends before its picture");
        r.skip(colour_table_bytes(picture_flags));
        data.picture_pixels = std::uint64_t{w} * h;
        auto made = coded_pixels(r, data.picture_pixels);
        if (!made) return std::unexpected(made.error());
        if (*made < data.picture_pixels) return std::unexpected("its image data ends before the picture does");
        return data;
    }
}

}  // namespace irisel::overlay
