#pragma once
// The export dialog's file-size estimate: bytes per pixel measured once on a small sample.
#include <array>
#include <cstdint>
#include <span>

namespace vantrel_io::export_ {

inline constexpr std::array<std::uint8_t, 11> estimate_qualities = {50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};

// 8-bit RGB samples, three bytes per pixel, row by row.
struct SizeSample {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> rgb;
};

struct SizeModel {
    std::array<double, 11> jpeg{};
    double png = 0;
    double tiff = 0;

    // Format 0 JPEG, 1 PNG, anything else TIFF.
    std::uint64_t bytes(std::uint8_t format, std::uint8_t jpeg_quality, std::uint32_t width,
                        std::uint32_t height) const;
};

// Encodes the sample at the eleven qualities, as PNG and as TIFF. Never fails.
SizeModel estimate_size(const SizeSample& sample);

}  // namespace vantrel_io::export_
