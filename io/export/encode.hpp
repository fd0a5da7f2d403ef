#pragma once
// Turning a rendered photo into an exported file: size, sharpening, watermark, metadata, colour
// profile, the encoded file, written in one go.
#include "core/options/export_options.hpp"
#include "base/error.hpp"
#include "core/image/image.hpp"

#include <filesystem>
#include <optional>

namespace vantrel_io::export_ {

// `image` is the rendering (RGBA at 8 or 16 bits; other layouts are taken as 8-bit RGBA);
// `source` the photo whose Exif data is copied. Refuses to write over the source photo; a
// failure leaves any existing file at `output` as it was.
base::Result<void> encode_and_write(const std::filesystem::path& output, vantrel_core::image::Image image,
                                    const vantrel_core::options::ExportOptions& options,
                                    const std::optional<std::filesystem::path>& source);

// The encoded file's bytes, without writing them (the steps before writing).
base::Result<std::vector<std::uint8_t>> encode(const std::filesystem::path& output, vantrel_core::image::Image image,
                                               const vantrel_core::options::ExportOptions& options,
                                               const std::optional<std::filesystem::path>& source);

}  // namespace vantrel_io::export_
