#pragma once
// The hot and dead pixels of a RAW frame as the photo information reports them.
#include <cstdint>

#include "io/metadata/exposure.hpp"

namespace vantrel_core::photo {

// `many` when hot + dead is above 5 per megapixel of the crop area, and above 5 for a crop
// smaller than one megapixel.
vantrel_io::metadata::DefectSummary defect_summary(std::uint32_t hot, std::uint32_t dead, std::uint32_t crop_width,
                                                   std::uint32_t crop_height, bool repaired);

}  // namespace vantrel_core::photo
