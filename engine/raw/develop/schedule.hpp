#pragma once
// The pass schedule of RAW development: distinct pipelines named after their passes, ordered
// steps and the step slots that carry each step's base plane.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/raw/raw_input.hpp"

namespace irisel::raw {

// Shared with the shaders' step uniform (16 bytes, at slot × 256).
struct Step {
    std::int32_t base = 0;
    std::int32_t pad[3] = {0, 0, 0};
};
static_assert(sizeof(Step) == 16);

struct ScheduledStep {
    std::size_t pipeline = 0;  // index into Schedule::pipelines
    std::size_t slot = 0;
    bool output = false;
    bool pairs = false;  // one invocation per pair of neighbouring samples in a row
    bool quads = false;  // one invocation per 2 × 2 samples (the last two X-Trans passes before output)
    bool cells = false;  // one invocation per 3 × 3 cell of an X-Trans pattern
    // One invocation per pair of columns and strip of rows, walking down the strip (the pair forms
    // of the passes between preparation and output).
    bool columns = false;
    bool folded = false;  // done by the step before it: neither compiled nor dispatched
};

struct Schedule {
    std::vector<std::string> pipelines;
    std::vector<ScheduledStep> steps;
    std::vector<Step> slots{Step{}};  // slot 0 always holds base 0
    bool pairs = false;               // the passes' pair forms (regular Bayer patterns)
};

// With a Step a new slot is appended and used; without one, slot 0.
void add_pass(Schedule& schedule, const std::string& name, std::optional<Step> step = std::nullopt);
// Bayer or X-Trans; linear data never reaches a schedule. Bayer passes run over pairs of samples
// unless `pairs` is false (a pattern whose greens are not on one diagonal).
Schedule schedule_for(SensorLayout layout, bool pairs = true);
// Greens on one diagonal of the 2 × 2 pattern, red and blue on the other.
bool regular_bayer(const std::array<std::uint8_t, 36>& cfa);

}  // namespace irisel::raw
