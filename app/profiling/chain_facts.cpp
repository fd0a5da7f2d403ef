/*
 * Reads a pipeline's state into one record: figures for the whole image first, then an entry for
 * each stage that has an adjustment.
 */
#include "app/profiling/chain_facts.hpp"

#include "engine/raw/develop/schedule.hpp"

namespace vantrel::profiling {

ChainFacts chain_facts(irisel::pipeline::Pipeline& pipeline) {
    ChainFacts facts;
    const auto size = pipeline.image_size();
    facts.width = size.width;
    facts.height = size.height;
    facts.tiles = pipeline.input() ? pipeline.input()->tiles.size() : 0;
    // The cast carries the bare number over, so DisplayRoute's values must stay in step with those
    // of display_path().
    facts.display = static_cast<DisplayRoute>(pipeline.display_path());
    facts.histogram = pipeline.histogram() != nullptr ||
                      (pipeline.window_chain() && pipeline.window_chain()->histogram() != nullptr);
    for (const auto& entry : pipeline.stages()) {
        // Skipped stages leave no gap, so an index into facts.stages need not match one into
        // pipeline.stages().
        if (!entry.adjustment) continue;
        StageFacts s;
        s.name = std::string(entry.adjustment->name());
        s.built = entry.adjustment->is_built();
        const auto* set = pipeline.parameters(entry.key);
        // A stage without a parameter set is judged by its adjustment's defaults.
        s.identity = set ? entry.adjustment->is_identity(*set)
                         : entry.adjustment->is_identity(entry.adjustment->default_parameters());
        if (entry.output) {
            s.width = entry.output->size.width;
            s.height = entry.output->size.height;
            s.tiles = entry.output->tiles.size();
        }
        facts.stages.push_back(std::move(s));
    }
    return facts;
}

std::vector<std::string> raw_pass_names(irisel::raw::SensorLayout layout) {
    if (layout == irisel::raw::SensorLayout::Linear) return {};
    return irisel::raw::schedule_for(layout).pipelines;
}

}  // namespace vantrel::profiling
