#pragma once
// The decoders' recurring failures with their fixed texts, and small shared level operations.
#include "brisco/error.hpp"
#include "brisco/rawimage/blacklevel.hpp"
#include "brisco/rawimage/white_level.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brisco {

namespace failures {
BriscoError tiles_split();                              // "Unable to divide source image into tiles"
BriscoError cr2_invalid_model_id();                     // "CR2: invalid model id"
BriscoError uncompressed_image();                       // "Failed to read uncompressed image"
BriscoError canon_jpeg(std::string_view jpeg_error);    // "Failed to read JPEG image: {}"
BriscoError jpeg(std::string_view jpeg_error);          // "Failed to read JPEG: {}"
std::string cr3_raw(std::string_view decode_error);     // "Failed to decode raw: {}"
std::string crx_plane_count(std::size_t planes, std::size_t tile);
std::string box_not_found(std::string_view box);        // "{} box not found, corrupt file?"
}  // namespace failures

// The ARW black level: four values of a 2 x 2 pattern for one sample per pixel (width x height
// must be 4), or three levels of twice the first value (16-bit) for three samples per pixel.
BriscoResult<Blacklevel> arw_black_level(std::size_t cpp, std::size_t width, std::size_t height,
                                         std::array<std::uint16_t, 4> values);
// Four 16-bit levels of a 2 x 2 pattern of one sample per pixel; width x height must be 4.
Blacklevel black_level_2x2(std::size_t width, std::size_t height, std::array<std::uint16_t, 4> values);
// `count` entries of the value.
WhiteLevel white_level_repeat(std::size_t count, std::uint16_t value);

namespace decoders::cr3 {
// The white balance of CR3 files without one: 1, 1, 1 and NaN, with a warning.
std::array<float, 4> wb_coefficients();
}  // namespace decoders::cr3

}  // namespace brisco
