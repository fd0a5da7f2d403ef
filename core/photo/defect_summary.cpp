/*
 * Judges whether a frame's defects are many by their density over the crop, not by their bare
 * count.
 */
#include "core/photo/defect_summary.hpp"

#include <algorithm>

namespace vantrel_core::photo {

vantrel_io::metadata::DefectSummary defect_summary(std::uint32_t hot, std::uint32_t dead, std::uint32_t crop_width,
                                                   std::uint32_t crop_height, bool repaired) {
    const double megapixels = static_cast<double>(crop_width) * static_cast<double>(crop_height) / 1'000'000.0;
    const double found = static_cast<double>(hot) + static_cast<double>(dead);
    // A 6000 × 4000 crop is 24 megapixels, so 120 defects still pass and 121 are many.
    return {hot, dead, found > 5.0 * std::max(megapixels, 1.0), repaired};
}

}  // namespace vantrel_core::photo
