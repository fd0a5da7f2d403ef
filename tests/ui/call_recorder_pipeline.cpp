/*
 * Builds a synthetic chain, its source facts and a matching timing record, has pipeline_models
 * turn them into models and shows these in ProfilingState. Each stage's timings are filed under
 * the labels stage_pass_labels gives for its name, so chain and record agree.
 */
#include "ui/call_recorder.hpp"

#include "app/profiling/chain_facts.hpp"
#include "app/profiling/models_into_ui.hpp"
#include "app/profiling/pipeline_models.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <string>

namespace vantrel::tests {

void CallRecorder::fill_pipeline(int stages, bool raw, bool whole, double develop_ms) {
    using irisel::profiling::PassGroup;
    const std::string names[] = {"Noise reduction", "Lens corrections", "Sharpen", "Spot removal", "Develop", "Bloom"};
    profiling::ChainFacts chain;
    irisel::profiling::TimingRecord record;
    record.frame.frames = 4;
    record.frame.gpu = {3, 3, 4};
    for (int i = 0; i < stages; ++i) {
        // Names repeat after six: the stage at index 6 is Noise reduction again.
        const auto& name = names[static_cast<std::size_t>(i) % std::size(names)];
        // With three stages the flags run built, built, not built, and only the first is at
        // identity. A single stage is both first and last, so both cases exclude it: it counts as
        // built and not at identity.
        const bool built = i + 1 < stages || stages == 1;
        chain.stages.push_back({name, built, i == 0 && stages > 1, 64, 48, 1});
        for (const auto& label : profiling::stage_pass_labels(name))
            record.passes.push_back({label, PassGroup::per_edit, {develop_ms, develop_ms, 4}, 0, 3});
    }
    record.passes.push_back({"viewport_tile_pass", PassGroup::per_frame, {0.5, 0.5, 4}, 0, 3});
    record.passes.push_back({"raw_block", PassGroup::on_load, {20, 20, 1}, 0, 0});
    chain.width = 64;
    chain.height = 48;
    chain.tiles = 1;
    chain.histogram = true;
    profiling::SourceFacts source{raw ? "frame.dng" : "meadow.jpg", raw, 8, raw ? 30.0 : 2.0, {}, 64, 48, 1};
    if (raw) source.raw_passes = profiling::raw_pass_names(irisel::raw::SensorLayout::Bayer);
    const auto models = profiling::pipeline_models(chain, source, record, 16);
    auto& state = engine_globals().get<ui::globals::ProfilingState>();
    profiling::show_pipeline(state, models);
    // A list replaced at once: every panel is made anew.
    if (whole) state.pipeline_stages()->reset_rows(QVariantList(state.pipeline_stages()->rows()));
}

}  // namespace vantrel::tests
