#pragma once
// The photo shown in the editor: its pipeline on the UI thread's GPU device and what its file
// told about it. Held by the editor through a shared pointer so that the editor's own header
// stays free of the engine's.
#include "core/photo/photo.hpp"

#include <cstdint>
#include <optional>

namespace vantrel::editor {

struct OpenPhoto {
    vantrel_core::photo::Photo photo;
    // The embedded preview of a RAW file, shown while its full decode develops.
    bool preview = false;

    // The crop last handed to this photo's pipeline (the inner none: no crop); none before the
    // first frame.
    std::optional<std::optional<irisel::display::CropView>> crop_key;

    irisel::pipeline::Pipeline& pipeline() { return photo.source.pipeline; }
    std::uint32_t width() const { return photo.source.pipeline.image_size().width; }
    std::uint32_t height() const { return photo.source.pipeline.image_size().height; }
};

}  // namespace vantrel::editor
