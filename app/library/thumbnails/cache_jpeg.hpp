#pragma once
// The disk cache's file form of a thumbnail: baseline JPEG, quality 92, every component sampled
// 1 × 1, no colour profile, alpha dropped. The pixels are stored as rendered.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/image.hpp"

namespace vantrel::library::thumbnails {

inline constexpr unsigned cache_jpeg_quality = 92;

std::optional<std::vector<std::uint8_t>> encode_cache_jpeg(const irisel::RgbaImage8& image);

}  // namespace vantrel::library::thumbnails
