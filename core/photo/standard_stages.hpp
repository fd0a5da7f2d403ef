#pragma once
// The program's standard stages of a photo pipeline.
#include "engine/pipeline/pipeline.hpp"

namespace vantrel_core::photo {

// Adds "Noise reduction", "Lens corrections", "Sharpen", "Spot removal", "Develop" and "Bloom"
// in this order as regular stages; a stage whose parameter type is already there is skipped
// with the warning "Modifier of type {} already exists.".
void add_standard_stages(irisel::pipeline::Pipeline& pipeline);

}  // namespace vantrel_core::photo
