#pragma once
// Showing a decoded photo: stale results dropped, RAW development stepped on the UI thread's
// device, the pipeline built, the view placed, the edit and history restored.
#include "app/editor/editor.hpp"
#include "app/editor/load/loaded_photo.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace vantrel::editor::load {

// Takes the cell: call it with no borrow held.
void on_photo_loaded(const std::shared_ptr<EditorCell>& cell, std::shared_ptr<LoadedPhoto> photo);

// A duration with its unit, as the log shows it ("812.3ms").
std::string duration_text(std::chrono::nanoseconds duration);
// Whole milliseconds.
std::uint64_t whole_ms(std::chrono::nanoseconds duration);

}  // namespace vantrel::editor::load
