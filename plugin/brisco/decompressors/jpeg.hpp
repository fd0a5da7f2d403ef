#pragma once
// Baseline (lossy) JPEG through libjpeg-turbo: grey streams stay grey, colour streams become
// RGB, 8 bits per sample.
#include "brisco/error.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace brisco::decompressors {

struct JpegImage {
    std::vector<std::uint8_t> samples;  // rows of width × components
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;  // 1 (grey) or 3 (RGB)
};

class JpegDecompressor {
public:
    static constexpr std::uint64_t MAX_SAMPLES = std::uint64_t(1) << 29;
    // More scans than any encoder writes (ten for a progressive colour frame, 18 for CMYK): each
    // is a pass over the whole frame, so a small stream repeating one costs minutes.
    static constexpr std::uint64_t MAX_SCANS = 100;

    // Fails with "Lossy JPEG decompression failed: {}" (the library's text; a stream cut short
    // is a failure, not grey rows) or "JpegDecompressor: expected RGB-8 image" for other
    // colour layouts. A frame that declares more blocks than its data could code, or a stream of
    // more than MAX_SCANS scans ("the JPEG has too many scans"), is refused before anything is
    // allocated. Only the rows that reach into the first `most_samples`
    // samples are decoded (`height` then counts those rows).
    static BriscoResult<JpegImage> decode(std::span<const std::uint8_t> bytes,
                                          std::uint64_t most_samples = UINT64_MAX);
};

}  // namespace brisco::decompressors
