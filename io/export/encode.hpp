#pragma once
// Turning a rendered photo into an exported file: size, sharpening, watermark, metadata, colour
// profile, the encoded file, written in one go.
#include "records/options/export_options.hpp"
#include "base/error.hpp"
#include "records/image/image.hpp"
#include "io/export/row_gate.hpp"
#include "engine/overlay/raster_codecs.hpp"

#include <filesystem>
#include <optional>

namespace vantrel_io::export_ {

// `image` is the rendering (RGBA at 8 or 16 bits; other layouts are taken as 8-bit RGBA);
// `source` the photo whose Exif data is copied; `codecs` decode a raster watermark graphic of the
// formats they read (the program's image codecs, which sit above this layer). Refuses to write
// over the source photo; a failure leaves any existing file at `output` as it was.
base::Result<void> encode_and_write(const std::filesystem::path& output, vantrel_core::image::Image image,
                                    const vantrel_core::options::ExportOptions& options,
                                    const std::optional<std::filesystem::path>& source,
                                    const irisel::overlay::RasterCodecs& codecs);

// The encoded file's bytes, without writing them (the steps before writing).
base::Result<std::vector<std::uint8_t>> encode(const std::filesystem::path& output, vantrel_core::image::Image image,
                                               const vantrel_core::options::ExportOptions& options,
                                               const std::optional<std::filesystem::path>& source,
                                               const irisel::overlay::RasterCodecs& codecs);

// Whether encode_arriving takes an image for this output and these options: a JPEG of the
// rendered size, without watermark (nothing that needs the whole image before encoding).
bool encodes_as_it_arrives(const std::filesystem::path& output, const vantrel_core::options::ExportOptions& options);

// encode() of an 8-bit RGBA rendering whose rows arrive through the gate while it runs, for an
// output and options encodes_as_it_arrives takes.
base::Result<std::vector<std::uint8_t>> encode_arriving(const std::filesystem::path& output,
                                                        const vantrel_core::image::Image& image,
                                                        const vantrel_core::options::ExportOptions& options,
                                                        const std::optional<std::filesystem::path>& source,
                                                        const RowGate& gate);

}  // namespace vantrel_io::export_
