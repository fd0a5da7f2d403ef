#pragma once
// Test-only writers of the tile codecs' streams: baseline JPEG (libjpeg), JPEG XL (libjxl) and
// deflate with the floating-point predictor (zlib).
#include <cstdint>
#include <span>
#include <vector>

namespace codec_fixtures {

// Grey (components 1) or RGB (3) 8-bit samples; quality 100.
std::vector<std::uint8_t> encode_jpeg(std::span<const std::uint8_t> samples, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t components);

// Lossless JPEG XL of 8- or 16-bit samples (1 or 3 channels).
std::vector<std::uint8_t> encode_jxl(std::span<const std::uint16_t> samples, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t channels, std::uint32_t bits);

// Floats stored as 16-, 24- or 32-bit values, byte planes per row, differenced with `stride`
// bytes, deflated.
std::vector<std::uint8_t> encode_float_deflate(std::span<const float> samples, std::uint64_t row_len,
                                               std::uint64_t rows, std::uint32_t bps, std::uint64_t stride);

}  // namespace codec_fixtures
