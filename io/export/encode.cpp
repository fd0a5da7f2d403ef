/*
 * Takes a rendered image through fitting, sharpening and watermark, then has encode_file pick the
 * encoder by the output's extension and add the colour profile and metadata. encode works on its
 * own copy of a whole image; encode_arriving skips the pixel steps and hands a gate to the encoder
 * instead, which is why callers ask encodes_as_it_arrives first. encode_and_write puts the source
 * check before encode and the write after it.
 */
#include "io/export/encode.hpp"

#include "io/export/destination.hpp"
#include "io/export/exif_block.hpp"
#include "io/export/exif_insert.hpp"
#include "io/export/fit.hpp"
#include "io/export/icc_profile.hpp"
#include "io/export/jpeg.hpp"
#include "io/export/metadata_fields.hpp"
#include "io/export/output_format.hpp"
#include "io/export/png.hpp"
#include "io/export/tiff.hpp"
#include "io/export/watermark_stack.hpp"
#include "io/metadata/fields.hpp"
#include "io/metadata/read.hpp"

namespace vantrel_io::export_ {
namespace {

using vantrel_core::options::OutputSpace;
using vantrel_core::image::Layout;

// The file of a finished image: metadata, colour profile and the encoded pixels (whose rows may
// still be arriving through the gate).
base::Result<std::vector<std::uint8_t>> encode_file(const std::string& extension, const Image& image,
                                                    const vantrel_core::options::ExportOptions& options,
                                                    const std::optional<std::filesystem::path>& source,
                                                    const RowGate* gate) {
    std::optional<exif::ExifData> exif;
    // The source is read only when some of its metadata is wanted. export_fields runs either way,
    // with `exif` empty if need be, and gets the size of the image as it will be encoded.
    if (source && options.metadata.scope != vantrel_core::options::MetadataScope::None) exif = metadata::read_exif(*source);
    const metadata::FieldList fields = export_fields(options.metadata, exif, options.space, image.width, image.height);
    // Every output space other than Display P3 is tagged as sRGB.
    const auto icc = icc_profile(options.space == OutputSpace::DisplayP3 ? ProfileSpace::display_p3 : ProfileSpace::srgb);

    auto format = file_format(extension);
    if (!format) return std::unexpected(format.error());
    switch (*format) {
        case FileFormat::jpeg: {
            // Only this branch passes the gate on. The PNG and TIFF branches take the pixels as
            // complete, so an image still being filled must not reach them.
            auto encoded = encode_jpeg(image, options.jpeg_quality, icc, gate);
            if (!encoded) return encoded;
            const auto block = exif_block(fields);
            // Having no block is no error: the file goes out without Exif. A block that
            // insert_jpeg_exif refuses does fail the export.
            if (!block) return encoded;
            return insert_jpeg_exif(*encoded, *block);
        }
        case FileFormat::png: {
            auto encoded = encode_png(image, 16, icc);
            if (!encoded) return encoded;
            const auto block = exif_block(fields);
            if (!block) return encoded;
            return insert_png_exif(*encoded, *block);
        }
        case FileFormat::tiff: {
            // TIFF gets its metadata as texts during encoding, not as a block spliced in
            // afterwards, so only the entries listed by export_ascii_entries are asked for.
            const exif::ExifData listed(fields);
            const auto texts = metadata::ascii_texts(listed, metadata::export_ascii_entries());
            return encode_tiff(image, 16, icc, texts);
        }
    }
    return base::fail("unsupported export format");
}

}  // namespace

base::Result<std::vector<std::uint8_t>> encode(const std::filesystem::path& output, Image image,
                                               const vantrel_core::options::ExportOptions& options,
                                               const std::optional<std::filesystem::path>& source,
                                               const irisel::overlay::RasterCodecs& codecs) {
    const std::string extension = output_extension(output);
    // From here on the image is RGBA at 8 or 16 bits; 16-bit input keeps its depth.
    if (image.layout != Layout::Rgba8 && image.layout != Layout::Rgba16) image = vantrel_core::image::to_rgba8(image);

    // Sharpening depends on the result of fit_to_size and must come before the watermark, so that
    // the drawn mark isn't sharpened too.
    if (fit_to_size(image, options.size)) sharpen_for_output(image, options.sharpening);
    if (auto drawn = watermark::draw(image, options, codecs); !drawn) return std::unexpected(drawn.error());
    return encode_file(extension, image, options, source, nullptr);
}

bool encodes_as_it_arrives(const std::filesystem::path& output, const vantrel_core::options::ExportOptions& options) {
    const auto format = file_format(output_extension(output));
    // Resizing and watermarking need finished pixels, so either one rules this path out. An
    // unknown extension gives false here, and its error comes later from encode.
    return format && *format == FileFormat::jpeg && std::holds_alternative<vantrel_core::options::ExportSize::Full>(options.size.value) &&
           options.watermark.kind == vantrel_core::options::WatermarkKind::None;
}

base::Result<std::vector<std::uint8_t>> encode_arriving(const std::filesystem::path& output, const Image& image,
                                                        const vantrel_core::options::ExportOptions& options,
                                                        const std::optional<std::filesystem::path>& source,
                                                        const RowGate& gate) {
    // None of encode's pixel steps run here, not even the conversion to RGBA, so the image must
    // already have its final layout and size.
    return encode_file(output_extension(output), image, options, source, &gate);
}

base::Result<void> encode_and_write(const std::filesystem::path& output, Image image,
                                    const vantrel_core::options::ExportOptions& options,
                                    const std::optional<std::filesystem::path>& source,
                                    const irisel::overlay::RasterCodecs& codecs) {
    // Refusing comes first, before any time is spent on encoding.
    if (auto allowed = check_destination(output, source); !allowed) return allowed;
    auto bytes = encode(output, std::move(image), options, source, codecs);
    if (!bytes) return std::unexpected(bytes.error());
    return write_output(output, *bytes);
}

}  // namespace vantrel_io::export_
