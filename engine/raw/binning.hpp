#pragma once
// CPU development without demosaicing: per-colour means over factor × factor bins, for linear
// RAW data (factor 1) and quick RAW thumbnails.
#include <cstdint>
#include <expected>
#include <vector>

#include "engine/errors.hpp"
#include "engine/raw/raw_input.hpp"

namespace irisel::raw {

struct BinnedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<float> pixels;  // RGBA, linear Rec.709, rows from the top
};

std::expected<BinnedImage, RawError> develop_binned(const RawInput& input, std::uint32_t factor);

}  // namespace irisel::raw
