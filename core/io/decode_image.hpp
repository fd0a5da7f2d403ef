#pragma once
// Decoding an ordinary image file: the format by extension, replaced by the content's signature
// when that is known; the Exif orientation applied; the shooting values read from the Exif block.
#include <filesystem>

#include "base/error.hpp"
#include "core/image/image.hpp"
#include "io/metadata/exposure.hpp"

namespace vantrel_core::io {

struct DecodedImage {
    image::Image image;
    vantrel_io::metadata::ExposureSummary exposure;
};

// "Could not open file", "Could not detect image format", "Unsupported image format" or
// "Could not decode image", each with its cause.
base::Result<DecodedImage> decode_image(const std::filesystem::path& path);

}  // namespace vantrel_core::io
