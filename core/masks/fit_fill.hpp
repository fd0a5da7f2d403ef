#pragma once
// A fill larger than the mask layer it replaces, brought down to the layer's size on the CPU by
// the sampling the fill pass itself does (bilinear at the layer's pixel centres, edges
// repeated): the GPU then gets an image no larger than the layer, whatever the fill's size, and
// draws the same mask.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "records/edit/mask.hpp"

namespace vantrel_core::edit::masks {

struct FittedFill {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Each side larger than the layer's becomes the layer's; nothing when neither is larger (the
// fill is drawn as it is).
std::optional<FittedFill> fit_fill(const Fill& fill, std::uint32_t width, std::uint32_t height);
// The fill as it is drawn on a layer of width × height (a side of 0 is not bounded), whether it
// is held as pixels or packed: a packed fill is fitted row by row as it decodes, so no more than
// a few of its rows are held beside the result. Fails with decoding's text.
std::expected<FittedFill, std::string> fitted_fill(const Fill& fill, std::uint32_t width, std::uint32_t height);

// The size fit_fill gives the fill for a layer of width × height (the fill's own when it fits).
FittedFill fitted_size(const Fill& fill, std::uint32_t width, std::uint32_t height);

// The texels x0 ≤ x < x0 + w, y0 ≤ y < y0 + h of the fill as fit_fill gives it (the fill's own
// where it fits); `width` and `height` of the result are w and h. The fill is held as pixels: a
// packed one is fitted whole first (fitted_fill), once for all the windows it is drawn in.
FittedFill fitted_part(const Fill& fill, std::uint32_t width, std::uint32_t height, std::uint32_t x0, std::uint32_t y0,
                       std::uint32_t w, std::uint32_t h);

}  // namespace vantrel_core::edit::masks
