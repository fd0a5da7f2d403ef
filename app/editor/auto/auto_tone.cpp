/*
 * Chooses exposure, contrast, highlights and shadows for the open photo and writes them to the
 * develop panel. auto_tone prepares a copy of the edit on the calling side; measure_tone renders
 * that copy on the render worker, where each rendering uses the exposure found by the one before.
 * The suggestion travels back as an outcome, which converts it with tone_sliders and sets the
 * panel's state.
 */
#include "app/editor/auto/auto_tone.hpp"

#include "app/editor/auto/measure.hpp"
#include "app/editor/develop/develop_scaling.hpp"
#include "app/editor/is_idle.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::auto_ {
std::optional<float> first_estimate(std::span<const vantrel_core::look::auto_::LumaSample> samples) {
    if (samples.empty()) return std::nullopt;
    double sum = 0;
    // The floor keeps the logarithm finite for black samples. Samples of 0.09 and 0.36 have a
    // geometric mean of 0.18 and so give 0 EV; a mean of 0.09 gives +1 EV.
    for (const auto& s : samples) sum += std::log(std::max(static_cast<double>(s.linear), 0.0001));
    const double mean = std::exp(sum / static_cast<double>(samples.size()));
    return static_cast<float>(std::clamp(std::log2(0.18 / mean), -3.0, 3.0));
}

ToneSliders tone_sliders(const vantrel_core::look::auto_::AutoTone& tone) {
    // Multiplying by 20 before rounding gives the 0.05 steps: 0.33 becomes 6.6, then 7, then 0.35.
    return {std::round(20 * tone.exposure) / 20, std::clamp(std::round(develop::contrast_slider(tone.contrast)), -100.0f, 100.0f),
            std::round(100 * tone.highlights), std::round(100 * tone.shadows)};
}

namespace {

// The three measuring renderings, on the render worker: a first estimate, its refinement, then
// the suggestion from a rendering at the refined exposure. None when a rendering has no samples.
std::optional<vantrel_core::look::auto_::AutoTone> measure_tone(vantrel_core::photo::Photo& photo,
                                                                const vantrel_core::look::LookContext& looks,
                                                                vantrel_core::edit::Edit copy) {
    const auto first = measuring_render(photo, looks, copy, Measure::Tone);
    if (!first) return std::nullopt;
    const auto estimate = first_estimate(vantrel_core::look::auto_::luma_histogram(view_of(*first)));
    if (!estimate) return std::nullopt;

    copy.develop.exposure = *estimate;
    // The correction is relative to the estimate already applied, so the two are added: 1.2 and
    // 0.3 give 1.5, while 2.8 and 0.5 stop at 3. If the second rendering yields nothing, the
    // estimate stands alone.
    float correction = 0;
    if (const auto second = measuring_render(photo, looks, copy, Measure::Tone))
        correction = vantrel_core::look::auto_::exposure(view_of(*second)).value_or(0.0f);
    const float exposure = std::clamp(*estimate + correction, -3.0f, 3.0f);

    // The suggestion is given the exposure its rendering was made at, so both must change
    // together.
    copy.develop.exposure = exposure;
    const auto third = measuring_render(photo, looks, copy, Measure::Tone);
    if (!third) return std::nullopt;
    return vantrel_core::look::auto_::suggest(view_of(*third), exposure);
}

}  // namespace

void auto_tone(Editor& editor, ui::MainWindowRoot&) {
    if (!is_idle(editor) || !editor.open) return;
    vantrel_core::edit::Edit copy = editor.edit;
    // The four measured settings start from fixed values, so the result replaces the current
    // sliders instead of building on them. The rest of the edit stays in the copy and influences
    // the measurement.
    copy.develop.exposure = 0;
    copy.develop.contrast = 1;
    copy.develop.highlights = 0;
    copy.develop.shadows = 0;

    measure_open_photo(editor, [copy](vantrel_core::photo::Photo& photo, const vantrel_core::look::LookContext& looks) -> Outcome {
        const auto tone = measure_tone(photo, looks, copy);
        // An empty outcome ends the run without touching the sliders.
        if (!tone) return {};
        return [tone = *tone](Editor&, ui::MainWindowRoot& window) {
            base::log::info(kLogTarget, "Auto tone: {} EV, contrast {}, highlights {}, shadows {}", tone.exposure,
                            tone.contrast, tone.highlights, tone.shadows);
            const ToneSliders sliders = tone_sliders(tone);
            auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
            state.set_exposure(sliders.exposure);
            state.set_contrast(sliders.contrast);
            state.set_highlights(sliders.highlights);
            state.set_shadows(sliders.shadows);
        };
    });
}

}  // namespace vantrel::editor::auto_
