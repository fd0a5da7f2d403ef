#pragma once
// The analysis grid: the size of a low-resolution analysis image, which depends only on the
// full-resolution size and a target long edge, and for every input tile the analysis pixels whose
// source block starts in it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/buffer/input_buffer.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::ops {

// Shared with the shaders: 32 bytes in a 256-byte slot.
struct AnalysisTile {
    std::uint32_t origin[2] = {0, 0};
    std::uint32_t first[2] = {0, 0};
    std::uint32_t count[2] = {0, 0};
    float step = 1.0f;
    std::uint32_t direction = 0;  // 0 horizontal, 1 vertical
};
static_assert(sizeof(AnalysisTile) == 32);

struct AnalysisGrid {
    std::array<std::uint32_t, 3> low{1, 1, 1};  // width, height, layers
    std::uint32_t full_scale = 1;                // full-resolution pixels per analysis pixel
    float step = 1.0f;                           // buffer pixels per analysis pixel
    std::vector<AnalysisTile> tiles;
    std::array<std::uint32_t, 2> full_size{0, 0};

    // The record of a pass over the whole analysis image.
    AnalysisTile whole(std::uint32_t direction) const;
};

// Diagnostic forms (for the log and the invariant texts).
void debug(vantrel_core::edit::DebugOut& out, const AnalysisTile& tile);
void debug(vantrel_core::edit::DebugOut& out, const AnalysisGrid& grid);

AnalysisGrid tile_grid(const buffer::InputBuffer& input, std::uint32_t target);
// The same from the buffer's size, its full-resolution size and its tiles.
AnalysisGrid tile_grid(buffer::ImageSize size, buffer::ImageSize full_size, const std::vector<buffer::TileRect>& tiles,
                       std::uint32_t target);

}  // namespace irisel::ops
