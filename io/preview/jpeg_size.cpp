/*
 * Reads a JPEG's width and height by stepping from segment to segment until the frame header,
 * without decoding; a stream whose frame isn't baseline, extended or progressive Huffman gives
 * none.
 */
#include "io/preview/embedded.hpp"

namespace vantrel_io::preview {
namespace {

std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }

bool other_frame(std::uint8_t m) {
    switch (m) {
        case 0xC3: case 0xC5: case 0xC6: case 0xC7: case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
            return true;
        default: return false;
    }
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> jpeg_size(std::span<const std::uint8_t> b) {
    if (b.size() <= 11 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    // The furthest read below is b[pos + 8], the low byte of the width.
    while (pos + 9 < b.size()) {
        if (b[pos] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {
            pos += 1;
            continue;
        }
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            const std::uint32_t height = be16(b, pos + 5);
            const std::uint32_t width = be16(b, pos + 7);
            if (width == 0 || height == 0) return std::nullopt;
            return std::pair{width, height};
        }
        if (other_frame(marker)) return std::nullopt;
        // The length counts its own two bytes but not the marker's: a length of 16 moves pos on by
        // 18.
        pos += 2 + be16(b, pos + 2);
    }
    return std::nullopt;
}

}  // namespace vantrel_io::preview
