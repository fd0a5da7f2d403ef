#pragma once
// The small renderings the automatic adjustments measure: the open photo rendered from a copy of
// its edit, scaled down to fit 512 × 512 and read back as 8-bit sRGB. They run on the render
// worker's device with the worker's copy of the photo, so the window's photo and the UI thread
// are left alone; the outcome comes back to the UI thread.
#include "app/editor/editor.hpp"
#include "core/look/rgba_view.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/photo.hpp"

#include <functional>
#include <optional>

namespace vantrel::editor::auto_ {

inline constexpr std::uint32_t kMeasureSide = 512;
inline constexpr const char* kLogTarget = "vantrel::editor::auto";

inline vantrel_core::look::RgbaView view_of(const irisel::RgbaImage8& image) {
    return {image.samples, image.width, image.height};
}

enum class Measure : std::uint8_t {
    Tone,          // the copy as it would render, look included
    WhiteBalance,  // without the look, colour adjustments neutral and the tone curve straight
};

// One measuring rendering of the photo (on the thread that owns it); none when it is empty.
std::optional<irisel::RgbaImage8> measuring_render(vantrel_core::photo::Photo& photo,
                                                   const vantrel_core::look::LookContext& looks,
                                                   const vantrel_core::edit::Edit& copy, Measure kind);

// What a measurement hands back: the step to run on the UI thread with the editor.
using Outcome = std::function<void(Editor&, ui::MainWindowRoot&)>;
// A measurement: runs on the render worker's thread with its copy of the open photo.
using Measurement = std::function<Outcome(vantrel_core::photo::Photo&, const vantrel_core::look::LookContext&)>;

// Starts the measurement on the open photo; its outcome runs on the UI thread while the same
// photo is still open. False (nothing started) without an open photo.
bool measure_open_photo(Editor& editor, Measurement measurement);

}  // namespace vantrel::editor::auto_
