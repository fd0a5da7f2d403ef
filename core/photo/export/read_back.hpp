#pragma once
// The export pass's read-back: the pipeline rendered at full resolution in the export colour
// space, at 8 or 16 bits per channel, cut to the edit's crop.
#include <filesystem>

#include "base/error.hpp"
#include "records/edit/geometry.hpp"
#include "records/image/image.hpp"
#include "engine/output/output_space.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel_core::photo {

// The read-back depth an output path asks for: 8 bits for a JPEG name ("jpg", "jpeg", and a name
// without an extension), 16 bits for every other one, an unsupported one included (the encoder
// refuses it afterwards).
bool exports_sixteen_bit(const std::filesystem::path& output);

// A failed GPU copy is an error ("Failed to copy image from GPU"), never an image of garbage.
base::Result<image::Image> read_back_for_export(irisel::pipeline::Pipeline& pipeline, const edit::Crop& crop,
                                                irisel::OutputSpace space, bool sixteen_bit);

}  // namespace vantrel_core::photo
