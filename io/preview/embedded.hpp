#pragma once
// Finding the best-fitting JPEG preview embedded in a photo file (RAF, TIFF-based RAW, CR3),
// read with seeks and exact-length reads: never the whole file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vantrel_io::preview {

struct EmbeddedJpeg {
    std::vector<std::uint8_t> bytes;  // the whole JPEG stream as stored
    std::uint32_t width = 0;          // from the frame header, before orientation
    std::uint32_t height = 0;
    std::uint16_t orientation = 1;    // Exif orientation; 1 when the file doesn't say
};

// The smallest preview whose long side reaches `min_long_side`, else the largest; none on any
// failure (every read is checked against the file, hostile lengths included).
std::optional<EmbeddedJpeg> embedded_jpeg(const std::filesystem::path& path, std::uint32_t min_long_side);

// Width and height from the first frame header of a Huffman-coded JPEG; none for other frame
// kinds, a zero dimension or damaged markers.
std::optional<std::pair<std::uint32_t, std::uint32_t>> jpeg_size(std::span<const std::uint8_t> bytes);

}  // namespace vantrel_io::preview
