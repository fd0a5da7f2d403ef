#pragma once
// Our TIFF writer: little-endian classic TIFF, one directory, RGB at 8 or 16 bits in
// Deflate-compressed strips of about a million bytes, the colour profile and a few text tags.
#include "base/error.hpp"
#include "io/export/rgb_rows.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel_io::export_ {

// Rows per strip: ceil(1000000 / (width × bytes per pixel)), at least 1.
std::uint32_t rows_per_strip(std::uint32_t width, int bits);

// `texts` are (tag number, UTF-8 text) pairs of ASCII tags; they are written as 7-bit ASCII
// (see tiff_ascii). Fails when the file would exceed the 4 GiB of classic TIFF.
base::Result<std::vector<std::uint8_t>> encode_tiff(const Image& image, int bits, std::span<const std::uint8_t> icc,
                                                    std::span<const std::pair<std::uint16_t, std::string>> texts);

}  // namespace vantrel_io::export_
