#pragma once
// Tells a developer's profiling run what the pipeline view shows: the open photo's chain after
// each frame and what loading the photo did. Nothing happens without a profiling run.
#include "app/editor/editor.hpp"
#include "core/photo/source.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "engine/raw/raw_input.hpp"

namespace vantrel::editor::profiling {

// The RAW layout of a source still to be developed; none for an ordinary image.
std::optional<irisel::raw::SensorLayout> raw_layout_of(const vantrel_core::photo::Source& source);

void tell_photo_loaded(Editor& editor, const std::string& file_name, std::optional<irisel::raw::SensorLayout> raw,
                       std::chrono::nanoseconds decode, std::chrono::nanoseconds develop);
void tell_chain(Editor& editor);

}  // namespace vantrel::editor::profiling
