/*
 * Turns the bytes of a graphic file into an 8-bit RGBA image by handing them to the photo decoder
 * their signature calls for. There are three outcomes: nothing for a format left to others, an
 * error text for a failed or incomplete decode, or the image.
 */
#include "core/photo/graphic_codecs.hpp"

#include <algorithm>

#include "core/photo/codecs.hpp"
#include "core/photo/image_format.hpp"

namespace vantrel_core::photo {

std::optional<irisel::overlay::RasterDecode> decode_graphic(std::span<const std::byte> bytes) {
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const auto format = format_from_signature(file.first(std::min(file.size(), signature_length)));
    // An empty optional means "not handled here" and isn't an error, so it has to come before any
    // decoder runs.
    if (!format || *format == ImageFormat::Png) return std::nullopt;
    bool incomplete = false;
    codecs::Decoded decoded = [&] {
        switch (*format) {
            case ImageFormat::Jpeg: return codecs::decode_jpeg(file, SampleLayout::rgba_if_cheap, &incomplete);
            case ImageFormat::Tiff: return codecs::decode_tiff(file, &incomplete);
            case ImageFormat::Webp: return codecs::decode_webp(file, &incomplete);
            case ImageFormat::Bmp: return codecs::decode_bmp(file, &incomplete);
            case ImageFormat::Png: break;
        }
        // Png has already returned above; this gives the lambda a result on every path.
        return codecs::Decoded(codecs::setup_failure("no decoder for the format"));
    }();
    if (!decoded) return std::unexpected(decoded.error().error.full());
    // A photo shows what it holds of itself; a graphic with a grey band in it is no watermark.
    if (incomplete) return std::unexpected("the file ends before the whole picture: it may have been cut short");
    // Pixels already in RGBA are moved, not copied; other layouts are converted first.
    image::Image rgba = decoded->layout == image::Layout::Rgba8 ? std::move(*decoded) : image::to_rgba8(*decoded);
    return irisel::RgbaImage8(rgba.width, rgba.height, std::move(rgba.as<std::uint8_t>()));
}

irisel::overlay::RasterCodecs graphic_codecs() { return &decode_graphic; }

}  // namespace vantrel_core::photo
