#include "io/preview/jpeg_data.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace vantrel_io::preview {

namespace {

// The bytes from `data` to the stream's EOI marker (or its end): entropy-coded data with its
// stuffed bytes and restart markers, and the segments between scans skipped by their lengths, so
// that an EOI's two bytes inside a table aren't taken for the end, nor bytes after it for data.
std::uint64_t bytes_to_end_of_image(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            const void* next = std::memchr(data + at, 0xFF, size - at);
            if (!next) return size;
            at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - data);
            continue;
        }
        std::size_t code_at = at + 1;
        while (code_at < size && data[code_at] == 0xFF) ++code_at;
        if (code_at >= size) return size;
        const std::uint8_t code = data[code_at];
        if (code == 0xD9) return at;
        // A stuffed zero, a restart marker, SOI or TEM: no length follows.
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD8) || code == 0x01) {
            at = code_at + 1;
            continue;
        }
        if (code_at + 2 >= size) return size;
        const std::size_t length = std::size_t{data[code_at + 1]} << 8 | data[code_at + 2];
        at = code_at + 1 + std::max<std::size_t>(length, 2);
    }
    return std::min(at, size);
}

}  // namespace

std::uint64_t image_data_bytes(const jpeg_decompress_struct& info) {
    if (!info.src || !info.src->next_input_byte) return 0;
    return bytes_to_end_of_image(info.src->next_input_byte, info.src->bytes_in_buffer);
}

bool data_covers_frame(const jpeg_decompress_struct& info) {
    if (!info.src) return false;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    const std::uint64_t bits = image_data_bytes(info) * 8;
    // Adaptive arithmetic coding can code a block in a small fraction of a bit: held to the
    // encoder's measured best on a flat frame with a margin (bench/photo_file_probe prints it).
    if (info.arith_code) return blocks <= bits * largest_arithmetic_blocks_per_bit;
    return blocks * (info.progressive_mode ? 1 : 2) <= bits;
}

}  // namespace vantrel_io::preview
