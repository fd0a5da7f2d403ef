#pragma once
// The timing card's models into ProfilingState, rows changed in place.
#include "app/profiling/pipeline_models.hpp"
#include "app/profiling/timing_models.hpp"

namespace vantrel::ui::globals {
class ProfilingState;
}

namespace vantrel::profiling {

void show_models(ui::globals::ProfilingState& state, const TimingModels& models);
void show_violations(ui::globals::ProfilingState& state, const ViolationLog& log);
// The pipeline view's lists change row by row; the Source stage and the summary are replaced.
void show_pipeline(ui::globals::ProfilingState& state, const PipelineModels& models);

}  // namespace vantrel::profiling
