/*
 * Takes a photo from its path or its bytes to an upright image with its shooting values. Each
 * entry point hands on to the next: decode_image reads the file, decode_read_image turns away
 * camera TIFFs, and decode_image_bytes picks the decoder, words its failures and applies the
 * orientation. A caller that starts at decode_image_bytes therefore gets no camera check.
 */
#include "core/photo/decode_image.hpp"

#include <algorithm>
#include <optional>

#include "base/file_bytes.hpp"

#include "core/photo/codecs.hpp"
#include "core/photo/image_format.hpp"
#include "core/photo/orientation.hpp"
#include "io/camera_tiff.hpp"
#include "io/exif/reader.hpp"

namespace vantrel_core::photo {
namespace {

codecs::Decoded decode_as(ImageFormat format, std::span<const std::uint8_t> file, SampleLayout layout, bool* incomplete,
                          bool* damaged) {
    switch (format) {
        // The JPEG decoder alone is given `layout`. The formats called without `damaged` leave it
        // as the caller set it, so it must start out false.
        case ImageFormat::Jpeg: return codecs::decode_jpeg(file, layout, incomplete, damaged);
        case ImageFormat::Png: return codecs::decode_png(file, incomplete);
        case ImageFormat::Tiff: return codecs::decode_tiff(file, incomplete, damaged);
        case ImageFormat::Webp: return codecs::decode_webp(file, incomplete);
        case ImageFormat::Bmp: return codecs::decode_bmp(file, incomplete);
    }
    // A format with no case above ends here, and as a setup failure it is reported as unsupported.
    return codecs::setup_failure("no decoder for the format");
}

}  // namespace

base::Result<base::FileBytes> read_image_file(const std::filesystem::path& path) {
    auto file = base::FileBytes::read(path, largest_photo_file);
    if (!file) return base::fail("Could not open file", file.error());
    return file;
}

base::Result<DecodedImage> decode_image(const std::filesystem::path& path, SampleLayout layout) {
    auto file = read_image_file(path);
    if (!file) return std::unexpected(file.error());
    return decode_read_image(path, file->bytes(), layout);
}

base::Result<DecodedImage> decode_read_image(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                             SampleLayout layout) {
    std::optional<ImageFormat> format = format_from_extension(path);
    // A known signature overrules the name: a PNG called photo.jpg is decoded as PNG. The length
    // is capped because first() must not ask for more bytes than a short file has.
    if (auto sniffed = format_from_signature(bytes.first(std::min(bytes.size(), signature_length)))) format = sniffed;
    if (!format) return base::fail("Unsupported image format", base::Error("the image format could not be determined"));
    // Never a thumbnail or a sensor mosaic as the photo: those files are the RAW engines' to open.
    if (format == ImageFormat::Tiff && vantrel_io::holds_camera_data(bytes))
        return base::fail(vantrel_io::raw_not_supported_text(path));
    // The signature is looked up again in there, because a damaged header is judged by whether the
    // content, not just the name, gave the format.
    return decode_image_bytes(bytes, format, layout);
}

base::Result<DecodedImage> decode_image_bytes(std::span<const std::uint8_t> bytes, std::optional<ImageFormat> by_extension,
                                              SampleLayout layout) {
    std::optional<ImageFormat> format = by_extension;
    const std::optional<ImageFormat> sniffed = format_from_signature(bytes.first(std::min(bytes.size(), signature_length)));
    if (sniffed) format = sniffed;
    if (!format) return base::fail("Unsupported image format", base::Error("the image format could not be determined"));
    bool incomplete = false, damaged = false;
    auto decoded = decode_as(*format, bytes, layout, &incomplete, &damaged);
    if (!decoded) {
        // A damaged header counts as damage only where the file's own signature names its format:
        // by its extension alone it may be of any format.
        const bool damaged = decoded.error().damaged && sniffed;
        // For example, a WebP header cut short is "Could not decode image" when the signature was
        // recognised, but "Unsupported image format" when only the extension said WebP.
        if (decoded.error().setup && !damaged) return base::fail("Unsupported image format", decoded.error().error);
        return base::fail("Could not decode image", decoded.error().error);
    }

    DecodedImage result;
    result.incomplete = incomplete;
    result.damaged = incomplete && damaged;
    std::uint32_t orientation = 1;
    // Exif is read once the pixels have decoded, and its absence is no error: the image then stays
    // as stored and the exposure stays empty.
    if (auto exif = vantrel_io::exif::read_from_container(bytes, vantrel_io::exif::Mode::strict)) {
        // Exif defines the codes 1 to 8; any other value leaves 1, which means no turn.
        if (const auto* field = exif->get(vantrel_io::exif::tags::orientation))
            if (auto code = vantrel_io::exif::first_unsigned(field->value); code && *code >= 1 && *code <= 8)
                orientation = static_cast<std::uint32_t>(*code);
        result.exposure = vantrel_io::metadata::exposure_summary(*exif);
    }
    result.image = apply_orientation(std::move(*decoded), orientation);
    return result;
}

}  // namespace vantrel_core::photo
