#pragma once
// An opened photo given an edit, rendered at full resolution in the export colour space, cut to
// its crop and written through the export encoder. Runs on the thread that owns the photo's GPU
// context.
#include <filesystem>
#include <string>
#include <string_view>

#include "records/options/export_options.hpp"
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "records/image/image.hpp"
#include "core/photo/photo.hpp"
#include "core/look/stage_parameters.hpp"
#include "engine/output/output_space.hpp"

namespace vantrel_core::photo {

// Replaces every stage's parameters, the masks' included.
void apply_edit(Photo& photo, const edit::Edit& edit, const look::LookContext& context);
// The same but for the masks, which a caller keeping its own paint canvas hands over itself.
void apply_look(Photo& photo, const edit::Edit& edit, const look::LookContext& context);

// The read-back with the edit's crop carried over to the pipeline's size.
base::Result<image::Image> render_for_export(Photo& photo, const edit::Edit& edit, irisel::OutputSpace space,
                                             bool sixteen_bit);

// Applies the edit first, so the result never depends on an earlier call; `source` is the photo
// file whose metadata is copied, and which is never written. The photo renders once: it was opened
// for this export, and its pipeline can't render other settings afterwards.
base::Result<void> export_photo(Photo& photo, const edit::Edit& edit, const look::LookContext& context,
                                const std::filesystem::path& output, const vantrel_core::options::ExportOptions& options,
                                const std::filesystem::path& source);

}  // namespace vantrel_core::photo
