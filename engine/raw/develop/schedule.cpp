/*
 * Turns a sensor layout into an ordered list of passes, in which a repeated name reuses one
 * pipeline entry. The X-Trans branch repeats five passes twice with base 4; the other branch runs
 * six passes once and then marks some of them for their pair forms.
 */
#include "engine/raw/develop/schedule.hpp"

#include <algorithm>

namespace irisel::raw {

void add_pass(Schedule& schedule, const std::string& name, std::optional<Step> step) {
    auto found = std::find(schedule.pipelines.begin(), schedule.pipelines.end(), name);
    const std::size_t pipeline = static_cast<std::size_t>(found - schedule.pipelines.begin());
    if (found == schedule.pipelines.end()) schedule.pipelines.push_back(name);
    std::size_t slot = 0;
    if (step) {
        slot = schedule.slots.size();
        schedule.slots.push_back(*step);
    }
    // The flags follow from the pass name and from schedule.pairs as it stands at this call, so
    // pairs has to be set before the first pass is added.
    schedule.steps.push_back({pipeline, slot, name == "write_output", schedule.pairs && name != "prepare" && name != "write_output",
                              name == "derivatives" || name == "homogeneity", name == "solitary_green"});
}

// Reads the first four entries as a row-major 2 × 2 pattern: {1, 0, 2, 1} passes, {0, 1, 2, 1}
// does not.
bool regular_bayer(const std::array<std::uint8_t, 36>& cfa) {
    const bool main = cfa[0] == 1 && cfa[3] == 1 && cfa[1] != 1 && cfa[2] != 1;
    const bool other = cfa[1] == 1 && cfa[2] == 1 && cfa[0] != 1 && cfa[3] != 1;
    return main || other;
}

Schedule schedule_for(SensorLayout layout, bool pairs) {
    Schedule s;
    if (layout == SensorLayout::XTrans) {
        add_pass(s, "prepare");
        add_pass(s, "green_range");
        add_pass(s, "interpolate_green");
        // The first pass ends by copying its planes into the later passes' planes.
        for (const char* name : {"solitary_green", "red_and_blue", "green_blocks_and_copy"}) add_pass(s, name, Step{0});
        for (int pass = 2; pass <= 3; ++pass)
            for (const char* name : {"recalculate_green", "store_green", "solitary_green", "red_and_blue", "green_blocks"})
                add_pass(s, name, Step{4});
        add_pass(s, "derivatives");
        add_pass(s, "homogeneity");
        add_pass(s, "write_output");
        return s;
    }
    s.pairs = pairs;
    for (const char* name :
         {"prepare", "discriminators", "green_at_red_blue", "red_blue_at_red_blue", "red_blue_at_green", "write_output"})
        add_pass(s, name);
    if (pairs) {
        // These indices are positions in the name list above; reordering that list means changing
        // them too.
        for (std::size_t i : {1, 3, 4}) s.steps[i].columns = true;
        s.steps[2].folded = true;  // the discriminators' walk works out the greens too
    }
    return s;
}

}  // namespace irisel::raw
