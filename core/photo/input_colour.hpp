#pragma once
// Colour management of decoded photos: pixels described by an embedded ICC profile (or by PNG's
// gamma and chromaticity chunks, or CIELab) are converted to sRGB, the space of every decoded
// image, with lcms2: relative colorimetric intent with black-point compensation. Photos that
// describe no colours are taken to be sRGB already and stay as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/image/image.hpp"

namespace vantrel_core::photo::colour {

// The ICC profile stored in a JPEG's APP2 "ICC_PROFILE" segments, joined in their sequence
// order; none when there is none or its pieces don't fit together.
std::optional<std::vector<std::uint8_t>> jpeg_icc_profile(std::span<const std::uint8_t> jpeg);

// The image from the profile's colours to sRGB, in place and in its own layout (grey stays grey,
// with sRGB's tone curve; alpha is kept). A profile that can't be read or doesn't fit the
// image's channels (a CMYK profile on RGB pixels) changes nothing, and neither does an sRGB one.
void icc_to_srgb(image::Image& image, std::span<const std::uint8_t> icc);

// PNG's gAMA (the file's gamma, e.g. 0.45455) and cHRM (white and red, green, blue x, y) chunks,
// by libpng's rules: a gamma within 5 % of sRGB's with no chromaticities (or sRGB's) is sRGB.
struct PngChromaticities {
    double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y;
};
void png_chunks_to_srgb(image::Image& image, std::optional<double> gamma, std::optional<PngChromaticities> chromaticities);

// Rows of 8-bit CMYK (0 no ink, 255 full ink; `inverted` for Adobe's complement) as 8-bit RGB
// through the profile; false when the profile is no usable CMYK profile.
bool cmyk_to_srgb(std::span<const std::uint8_t> icc, const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t pixels,
                  bool inverted);

// CIELab samples (L* 0 … 100, a* and b* around 0) relative to D50, as sRGB of 8 or 16 bits.
void lab_to_srgb(const float* lab, std::size_t pixels, std::uint8_t* rgb8);
void lab_to_srgb(const float* lab, std::size_t pixels, std::uint16_t* rgb16);

}  // namespace vantrel_core::photo::colour
