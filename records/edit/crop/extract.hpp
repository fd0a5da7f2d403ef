#pragma once
// Cutting an edit's crop out of a rendered image on the CPU: a plain copy when the crop
// doesn't turn, bilinear resampling of the turned source otherwise.
#include "records/edit/geometry.hpp"
#include "records/image/image.hpp"

#include <cstdint>
#include <span>

namespace vantrel_core::edit::crop {

// Straight crops keep the input's layout; turned crops give 16-bit RGBA from 16-bit RGBA and
// 8-bit RGBA from anything else. Never fails on any crop values; the rows of a turned crop
// are computed on the data-parallel pool, and the result doesn't depend on its thread count.
image::Image extract(const Crop& crop, const image::Image& source);

// The row workers of a turned crop: fill whole output rows, starting at output row
// `first_row`, each `out_width` RGBA pixels wide, from an RGBA source of width × height.
void extract_rows(std::uint32_t first_row, std::span<std::uint8_t> rows, const Crop& crop, std::uint32_t out_width,
                  std::span<const std::uint8_t> source, std::uint32_t width, std::uint32_t height);
void extract_rows_16(std::uint32_t first_row, std::span<std::uint16_t> rows, const Crop& crop, std::uint32_t out_width,
                     std::span<const std::uint16_t> source, std::uint32_t width, std::uint32_t height);

}  // namespace vantrel_core::edit::crop
