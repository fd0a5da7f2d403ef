/*
 * Pins down the lists of GPU passes that develop the two mosaic layouts. A schedule holds steps
 * that run in order, and a step refers by index to a pipeline name and to a parameter slot.
 * Pipelines are shared between steps of the same name, whereas a step with parameters gets a slot
 * of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/raw/develop/schedule.hpp"

namespace irisel::raw {
namespace schedule_test {

TEST(ScheduleTest, BayerAndXTransSchedules) {
    const auto bayer = schedule_for(SensorLayout::Bayer);
    EXPECT_EQ(bayer.steps.size(), 6u);
    EXPECT_EQ(bayer.pipelines.size(), 6u);
    EXPECT_EQ(bayer.slots.size(), 1u);
    EXPECT_TRUE(bayer.steps.back().output);

    const auto xtrans = schedule_for(SensorLayout::XTrans);
    EXPECT_EQ(xtrans.steps.size(), 19u);
    EXPECT_EQ(xtrans.pipelines.size(), 12u);
    EXPECT_EQ(xtrans.slots.size(), 14u);
    std::vector<std::string> names;
    std::vector<int> bases;
    // Steps hold indices, so names and bases are looked up here to compare the run order in
    // readable form.
    for (const auto& s : xtrans.steps) {
        names.push_back(xtrans.pipelines[s.pipeline]);
        bases.push_back(xtrans.slots[s.slot].base);
        // The output flag must be set for the final write and for no other step.
        EXPECT_EQ(s.output, names.back() == "write_output");
    }
    const std::vector<std::string> expected{
        "prepare", "green_range", "interpolate_green", "solitary_green", "red_and_blue", "green_blocks_and_copy",
        "recalculate_green", "store_green", "solitary_green", "red_and_blue", "green_blocks",
        "recalculate_green", "store_green", "solitary_green", "red_and_blue", "green_blocks",
        "derivatives", "homogeneity", "write_output"};
    EXPECT_EQ(names, expected);
    const std::vector<int> expected_bases{0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0};
    EXPECT_EQ(bases, expected_bases);
    // Repeated bases still get slots of their own.
    std::set<std::size_t> slots;
    // Slot 0 is the shared default and may repeat; any other slot must belong to a single step,
    // even where its base equals another's.
    for (const auto& s : xtrans.steps)
        if (s.slot != 0) { EXPECT_TRUE(slots.insert(s.slot).second); }
}

TEST(ScheduleTest, RegularBayerPatternsRunTheirPassesOverPairs) {
    struct Case {
        std::array<std::uint8_t, 36> cfa;
        bool regular;
    };
    // A regular pattern has its two greens on a diagonal. The last three hold the same four
    // colours but put the greens side by side in a row or one above the other in a column.
    const Case cases[] = {
        {{0, 1, 1, 2}, true}, {{2, 1, 1, 0}, true}, {{1, 0, 2, 1}, true}, {{1, 2, 0, 1}, true},
        {{1, 1, 0, 2}, false}, {{0, 2, 1, 1}, false}, {{1, 0, 1, 2}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(regular_bayer(c.cfa), c.regular) << int(c.cfa[0]) << int(c.cfa[1]) << int(c.cfa[2]);

    // The same pipelines either way; only the passes between preparation and output go over pairs.
    const auto pairs = schedule_for(SensorLayout::Bayer, true);
    const auto every = schedule_for(SensorLayout::Bayer, false);
    EXPECT_EQ(pairs.pipelines, every.pipelines);
    std::vector<bool> paired;
    for (const auto& s : pairs.steps) paired.push_back(s.pairs);
    // Preparation and output stay unpaired at both ends, with the four passes between them paired.
    EXPECT_EQ(paired, (std::vector<bool>{false, true, true, true, true, false}));
    for (const auto& s : every.steps) EXPECT_FALSE(s.pairs);
    for (const auto& s : schedule_for(SensorLayout::XTrans).steps) EXPECT_FALSE(s.pairs);
}

TEST(ScheduleTest, AddPassReusesPipelinesByName) {
    Schedule s;
    add_pass(s, "a");
    add_pass(s, "b", Step{4});
    // The name is known already, so the step points back to pipeline 0. Its Step{4} equals that of
    // the step before, yet it receives slot 2 instead of sharing slot 1.
    add_pass(s, "a", Step{4});
    EXPECT_EQ(s.pipelines.size(), 2u);
    EXPECT_EQ(s.steps[2].pipeline, 0u);
    EXPECT_EQ(s.steps[0].slot, 0u);
    EXPECT_EQ(s.steps[1].slot, 1u);
    EXPECT_EQ(s.steps[2].slot, 2u);
}

}  // namespace schedule_test
}  // namespace irisel::raw
