#pragma once
// PNG through libpng: RGB at 8 or 16 bits, fast compression, the filter chosen row by row, the
// colour profile in an iCCP chunk.
#include "base/error.hpp"
#include "io/export/rgb_rows.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel_io::export_ {

// `bits` 8 or 16. An empty profile embeds none.
base::Result<std::vector<std::uint8_t>> encode_png(const Image& image, int bits, std::span<const std::uint8_t> icc);

}  // namespace vantrel_io::export_
