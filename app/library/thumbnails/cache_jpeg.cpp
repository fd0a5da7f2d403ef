#include "app/library/thumbnails/cache_jpeg.hpp"

#include "io/export/jpeg.hpp"

namespace vantrel::library::thumbnails {

std::optional<std::vector<std::uint8_t>> encode_cache_jpeg(const irisel::RgbaImage8& image) {
    // The encoder reads rows of a decoded image; a copy of a 384-pixel thumbnail costs nothing.
    const auto rows = vantrel_core::image::Image::rgba8(image.width, image.height, image.samples);
    auto encoded = vantrel_io::export_::encode_jpeg(rows, cache_jpeg_quality, {});
    if (!encoded) return std::nullopt;
    return std::move(*encoded);
}

}  // namespace vantrel::library::thumbnails
