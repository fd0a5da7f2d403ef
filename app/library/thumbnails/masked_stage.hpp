#pragma once
// The masked-adjustments stage as the thumbnail pipelines add it, so that thumbnails show the
// local adjustments of photos with masks.
#include "engine/pipeline/adjustment.hpp"

namespace vantrel::library::thumbnails {

// Builds the engine's "MaskedAdjustments" stage with (context, input, output) unchanged and
// returns it as an owned stage.
irisel::pipeline::StageConstructor masked_adjustments_stage();

}  // namespace vantrel::library::thumbnails
