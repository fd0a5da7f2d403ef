/*
 * Splices an Exif block into an encoded JPEG or PNG by copying the file around a new segment or
 * chunk, so the pixels aren't encoded again. Both functions check how the file starts, place the
 * block close to that start and return a new buffer.
 */
#include "io/export/exif_insert.hpp"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace vantrel_io::export_ {
namespace {

// PNG stores its lengths and checksums high byte first, unlike the numbers inside our block.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

}  // namespace

base::Result<std::vector<std::uint8_t>> insert_jpeg_exif(std::span<const std::uint8_t> jpeg,
                                                         std::span<const std::uint8_t> block) {
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return base::fail("not a JPEG");
    // The segment's length field has 16 bits and counts 8 bytes besides the block, so this limit
    // must not exceed 65527.
    if (block.size() > max_jpeg_exif) return base::fail("metadata too large for JPEG");
    std::vector<std::uint8_t> out;
    out.reserve(jpeg.size() + block.size() + 10);
    // Counts the two length bytes and the six of "Exif" with its two NULs, but not the marker: a
    // block of 100 bytes gives 108.
    const std::size_t length = block.size() + 8;
    const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(length), 'E', 'x', 'i', 'f', 0, 0};
    out.insert(out.end(), std::begin(head), std::end(head));
    out.insert(out.end(), block.begin(), block.end());
    // Skips the input's start marker, which `head` has already written.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

base::Result<std::vector<std::uint8_t>> insert_png_exif(std::span<const std::uint8_t> png,
                                                        std::span<const std::uint8_t> block) {
    if (png.size() < 34 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return base::fail("not a PNG");
    if (block.size() > std::numeric_limits<std::uint32_t>::max()) return base::fail("metadata too large for PNG");
    // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13, checksum 4.
    // IHDR must stay the first chunk, so ours goes right behind it.
    constexpr std::size_t at = 33;
    std::vector<std::uint8_t> out;
    out.reserve(png.size() + block.size() + 12);
    out.insert(out.end(), png.begin(), png.begin() + at);
    put_be32(out, static_cast<std::uint32_t>(block.size()));
    const std::uint8_t type[4] = {'e', 'X', 'I', 'f'};
    out.insert(out.end(), std::begin(type), std::end(type));
    out.insert(out.end(), block.begin(), block.end());
    // The checksum covers the chunk's type and data but not its length, and is carried on from
    // piece to piece.
    uLong crc = crc32(0L, type, 4);
    // crc32 takes at most 4 GiB at once as a uInt.
    for (std::size_t done = 0; done < block.size();) {
        const std::size_t n = std::min<std::size_t>(block.size() - done, 1u << 30);
        crc = crc32(crc, block.data() + done, static_cast<uInt>(n));
        done += n;
    }
    put_be32(out, static_cast<std::uint32_t>(crc));
    out.insert(out.end(), png.begin() + at, png.end());
    return out;
}

}  // namespace vantrel_io::export_
