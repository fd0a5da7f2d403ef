#pragma once
// Fitting a rendered photo to the export size, and sharpening it for output when resized.
#include "records/options/export_options.hpp"
#include "records/image/image.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace vantrel_io::export_ {

using vantrel_core::image::Image;

// The size a long edge of `length` gives a w × h image, or none when it stays as it is.
std::optional<std::pair<std::uint32_t, std::uint32_t>> long_edge_size(std::uint32_t w, std::uint32_t h,
                                                                      std::uint32_t length);

// Resizes (Lanczos, radius 3) to the export size; "exact" fills the frame and cuts the overflow
// evenly. Answers whether the image was resampled.
bool fit_to_size(Image& image, const vantrel_core::options::ExportSize& size);

// The unsharp mask of the sharpening choice (sigma, threshold); none for "off".
void sharpen_for_output(Image& image, vantrel_core::options::ExportSharpening sharpening);

}  // namespace vantrel_io::export_
