#pragma once
// The program's image codecs as the watermark loader is handed them: they sit above the engine,
// so the program passes them down. A raster file of a format they read comes back decoded whole
// as straight RGBA with 8-bit samples, or with why it can't be drawn; a file of another format
// comes back as nothing and is left to the engine's own readers (PNG row by row, GIF).
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/image.hpp"

namespace irisel::overlay {

using RasterDecode = std::expected<RgbaImage8, std::string>;
using RasterCodecs = std::function<std::optional<RasterDecode>(std::span<const std::byte> file)>;

}  // namespace irisel::overlay
