#pragma once
// Small photo files made by the tests with the usual encoders, optionally carrying an Exif block.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace image_fixtures {

using Bytes = std::vector<std::uint8_t>;

// What a PNG says of its colours: an ICC profile, gAMA, cHRM (white, red, green, blue x and y)
// and sRGB chunks, each when given.
struct PngColour {
    Bytes icc;
    std::optional<double> gamma;
    std::optional<std::array<double, 8>> chromaticities;
    bool srgb = false;
};

// channels 1 to 4; 8-bit samples, or 16-bit when `sixteen`.
Bytes encode_png(std::uint32_t width, std::uint32_t height, int channels, const std::vector<std::uint16_t>& samples,
                 bool sixteen, const Bytes& exif = {}, const PngColour& colour = {});
// RGB or grey 8-bit, quality 100 without chroma subsampling.
Bytes encode_jpeg(std::uint32_t width, std::uint32_t height, int channels, const std::vector<std::uint8_t>& samples,
                  const Bytes& exif = {});
// Lossless RGBA.
Bytes encode_webp(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba, const Bytes& exif = {});
// 24-bit, rows stored bottom-up as BMP does.
Bytes encode_bmp(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);
// Interleaved samples of 8 or 16 bits, or 32-bit floats (`floats`), with an Orientation tag when given.
void write_tiff(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, int channels, int bits,
                bool floats, const void* samples, std::optional<std::uint16_t> orientation = std::nullopt);

// A bare Exif block holding only an Orientation.
Bytes exif_with_orientation(std::uint16_t code);

}  // namespace image_fixtures
