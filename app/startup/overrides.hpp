#pragma once
// The environment's overrides of the loaded settings and the choice of an available RAW engine.
#include "app/settings/settings.hpp"
#include "app/startup/environment.hpp"

#include <vector>

namespace vantrel::startup {

// VANTREL_RAW_PREVIEW ("1", "on", "yes", "true" switch the embedded preview on; nothing switches
// it off), VANTREL_FUJI_LUTS (any value: the LUT folder), then a RAW engine that isn't
// available becomes the first available one.
void apply_overrides(settings::Settings& settings, const Environment& env,
                     const std::vector<settings::RawEngine>& available);

}  // namespace vantrel::startup
