/*
 * Sorts pass labels into groups by how often their work recurs, and names each group for display.
 */
#include <algorithm>
#include <array>

#include "engine/profiling/timing_record.hpp"

namespace irisel::profiling {

PassGroup group_of(std::string_view label) {
    static constexpr std::array<std::string_view, 2> kOnLoad = {"raw_block", "input_transform"};
    static constexpr std::array<std::string_view, 6> kPerFrame = {
        "viewport_clear", "viewport_tile_pass", "downscale", "selection_overlay", "histogram_", "mask_thumbnail"};
    // These labels must match in full, while the per-frame names below match as prefixes:
    // "histogram_x" counts as per frame. A label that fits neither list falls to per edit.
    if (std::ranges::find(kOnLoad, label) != kOnLoad.end()) return PassGroup::on_load;
    for (auto name : kPerFrame)
        if (label.starts_with(name)) return PassGroup::per_frame;
    return PassGroup::per_edit;
}

std::string_view group_heading(PassGroup group) {
    switch (group) {
        case PassGroup::on_load: return "ON LOAD";
        case PassGroup::per_edit: return "PER EDIT";
        case PassGroup::per_frame: return "PER FRAME";
    }
    return {};
}

}  // namespace irisel::profiling
