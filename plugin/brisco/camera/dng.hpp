#pragma once
// What the DNG decoder takes from a file for its camera definition: colour matrices from the
// file's tags, and the camera lookup it falls back to.
#include "brisco/camera/camera_db.hpp"
#include "brisco/camera/illuminant.hpp"
#include "brisco/error.hpp"

#include <cstdint>
#include <span>

namespace brisco::formats::tiff {
class Ifd;
class TiffReader;
}  // namespace brisco::formats::tiff

namespace brisco::decoders::dng {

inline constexpr std::uint16_t CALIBRATION_ILLUMINANT_1 = 0xC65A;
inline constexpr std::uint16_t CALIBRATION_ILLUMINANT_2 = 0xC65B;
inline constexpr std::uint16_t COLOR_MATRIX_1 = 0xC621;
inline constexpr std::uint16_t COLOR_MATRIX_2 = 0xC622;

// Adds the matrix of the first directory holding `matrix_tag` (1 to 12 values) under the
// illuminant of the first directory holding `illuminant_tag` (D65 when absent or not a known
// code). Never fails; a matrix of another size is logged and left out.
void read_color_matrix(std::span<const formats::tiff::Ifd* const> ifds, ColorMatrices& matrices,
                       std::uint16_t illuminant_tag, std::uint16_t matrix_tag);
void read_color_matrix(std::span<const formats::tiff::Ifd> ifds, ColorMatrices& matrices,
                       std::uint16_t illuminant_tag, std::uint16_t matrix_tag);

// The camera of the first root directory's Make and Model with the empty mode; the earlier
// lookup error is dropped.
BriscoResult<Camera> fallback_camera(const formats::tiff::TiffReader& reader, const CameraDb& cameras,
                                     BriscoError earlier);

}  // namespace brisco::decoders::dng
