#pragma once
// Automatic tone: exposure, contrast, highlights and shadows chosen from three measuring
// renderings, then written into the develop panel.
#include "app/editor/editor.hpp"
#include "core/look/auto.hpp"

#include <optional>
#include <span>

namespace vantrel::editor::auto_ {

// log2(0.18 / geometric mean of the linear luminances), each at least 0.0001, within −3 … 3 EV;
// none without samples.
std::optional<float> first_estimate(std::span<const vantrel_core::look::auto_::LumaSample> samples);

struct ToneSliders {
    float exposure = 0;
    float contrast = 0;
    float highlights = 0;
    float shadows = 0;
    bool operator==(const ToneSliders&) const = default;
};

// The suggestion in slider units: exposure in 0.05 EV steps, contrast within ±100, highlights
// and shadows rounded but not clamped.
ToneSliders tone_sliders(const vantrel_core::look::auto_::AutoTone& tone);

// Measures the open photo on the render worker and, when the measurement comes back, sets the
// four sliders (their change handler carries them into the edit). Does nothing while the window
// is busy or when the measurement has no samples.
void auto_tone(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::auto_
