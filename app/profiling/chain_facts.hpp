#pragma once
// What the open photo's chain is at a frame, read from its pipeline on the thread that owns it.
#include "app/profiling/pipeline_models.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/raw/raw_input.hpp"

namespace vantrel::profiling {

ChainFacts chain_facts(irisel::pipeline::Pipeline& pipeline);
// The RAW development's passes for a sensor layout, each once, in run order.
std::vector<std::string> raw_pass_names(irisel::raw::SensorLayout layout);

}  // namespace vantrel::profiling
