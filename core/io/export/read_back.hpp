#pragma once
// The export pass's read-back: the pipeline rendered at full resolution in the export colour
// space, at 8 or 16 bits per channel, cut to the edit's crop.
#include "base/error.hpp"
#include "core/edit/geometry.hpp"
#include "core/image/image.hpp"
#include "engine/output/output_space.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel_core::io {

// A failed GPU copy is an error ("Failed to copy image from GPU"), never an image of garbage.
base::Result<image::Image> read_back_for_export(irisel::pipeline::Pipeline& pipeline, const edit::Crop& crop,
                                                irisel::OutputSpace space, bool sixteen_bit);

}  // namespace vantrel_core::io
