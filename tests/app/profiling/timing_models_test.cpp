/*
 * Checks how a timing record becomes the texts, bars and rows of the profiling view, how
 * ViolationLog collects findings over repeated looks, and which setting turns profiling on.
 * timing_models is tested on one fixture, record(), with the budget as the second argument.
 * ViolationLog keeps state between calls to observe, so the order of the calls matters in its
 * tests. It has to recognise what it has already taken in, which is why those tests raise the run
 * counts and limits_added by hand when something new is meant to have happened.
 */
#include "app/profiling/profiling_switch.hpp"
#include "app/profiling/timing_models.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::profiling {
namespace {

using irisel::profiling::PassGroup;
using irisel::profiling::PassRecord;
using irisel::profiling::TimingRecord;
using ::testing::ElementsAre;

// last_frame is 9 for passes that ran in the latest of the ten frames and 0 for those that ran
// only on load.
PassRecord pass(std::string label, PassGroup group, double last, double average, std::uint64_t last_frame) {
    return {std::move(label), group, {last, average, 10}, 0, last_frame};
}

// Seven passes in run order (grouped), the frame budget 16 ms, ten frames timed.
TimingRecord record() {
    TimingRecord r;
    // Some figures are edge cases: histogram_accumulate has a negative latest time for the lower
    // end of the bars, and sharpen and viewport_tile_pass share the average 1.5 to make a tie in
    // the ranking.
    r.passes = {pass("raw_block", PassGroup::on_load, 40, 40, 0),
                pass("input_transform", PassGroup::on_load, 3, 3, 0),
                pass("develop", PassGroup::per_edit, 6, 5, 9),
                pass("sharpen", PassGroup::per_edit, 2, 1.5, 9),
                pass("viewport_tile_pass", PassGroup::per_frame, 1.25, 1.5, 9),
                pass("histogram_accumulate", PassGroup::per_frame, -1, 0.25, 9),
                pass("histogram_draw", PassGroup::per_frame, 0.1, 0.125, 9)};
    // The figures are the latest time, the average and the number of runs. Against a budget of 16
    // the GPU is within it at 8 and the CPU over it at 20.
    r.frame.gpu = {8, 7, 10};
    r.frame.cpu = {20, 12, 10};
    r.frame.frames = 10;
    return r;
}

TEST(TimingModels, SlowestAreTheTopFiveByAverage) {
    const auto m = timing_models(record(), 16);
    std::vector<std::string> names, averages;
    for (const auto& p : m.slowest_passes) names.push_back(p.name), averages.push_back(p.avg_ms);
    // The tie at 1.50 keeps run order, sharpen before viewport_tile_pass. The two histogram
    // passes, at 0.25 and 0.125, fall outside the five.
    EXPECT_THAT(names, ElementsAre("raw_block", "develop", "input_transform", "sharpen", "viewport_tile_pass"));
    EXPECT_THAT(averages, ElementsAre("40.00", "5.00", "3.00", "1.50", "1.50"));
}

TEST(TimingModels, PassesKeepRunOrderWithHeadingsOnlyOnEachGroupsFirstPass) {
    const auto m = timing_models(record(), 16);
    std::vector<std::string> headings;
    for (const auto& p : m.passes) headings.push_back(p.group_heading);
    // The other passes of a group have an empty heading. This works on the record's order, in
    // which the passes of one group stand together.
    EXPECT_THAT(headings, ElementsAre("ON LOAD", "", "PER EDIT", "", "PER FRAME", "", ""));
    EXPECT_EQ(m.passes[2].last_ms, "6.00");
    EXPECT_EQ(m.passes[2].avg_ms, "5.00");
    // Passes of the latest frame are active; the load's are not.
    EXPECT_FALSE(m.passes[0].is_active);
    EXPECT_TRUE(m.passes[2].is_active);
}

TEST(TimingModels, BarsAreSharesOfTheBudgetHeldWithinZeroAndOne) {
    const auto m = timing_models(record(), 16);
    EXPECT_DOUBLE_EQ(m.passes[0].bar_fraction, 1.0);   // 40 ms of 16
    // Bars use the latest time: 6 / 16 is 0.375, where the average of 5 would give 0.3125.
    EXPECT_DOUBLE_EQ(m.passes[2].bar_fraction, 0.375);  // 6 of 16
    EXPECT_DOUBLE_EQ(m.passes[5].bar_fraction, 0.0);   // a negative figure
    // A budget of 0 gives an empty bar and not a division by zero.
    EXPECT_DOUBLE_EQ(timing_models(record(), 0).passes[2].bar_fraction, 0.0);
}

TEST(TimingModels, TimingRowsMarkWhatIsOverBudget) {
    const auto m = timing_models(record(), 16);
    ASSERT_EQ(m.timing_rows.size(), 4u);
    EXPECT_EQ(m.timing_rows[0], (ProfilingRow{"GPU", "8.00 ms · avg 7.00", 0.5, false}));
    // 20 / 16 would be 1.25, so the bar is held at 1 and only the flag tells that the budget was
    // exceeded.
    EXPECT_EQ(m.timing_rows[1], (ProfilingRow{"CPU", "20.00 ms · avg 12.00", 1.0, true}));
    // The record has no upload figures, so the row stays in its place with a dash and an empty
    // bar.
    EXPECT_EQ(m.timing_rows[2], (ProfilingRow{"Upload", "–", 0, false}));
    EXPECT_EQ(m.timing_rows[3].label, "Readback");
}

TEST(ViolationLog, OneViolationPerFrameOverBudgetAndTheEnginesLimitsThenClearEmptiesIt) {
    ViolationLog log;
    auto r = record();
    log.observe(r, 16);
    // Only the CPU is over budget, yet the entry describes the whole frame and lists the CPU time
    // in its details.
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.entries()[0].title, "Frame over budget");
    EXPECT_EQ(log.entries()[0].details[1], (ProfilingRow{"CPU", "20.00 ms", 0, false}));
    log.observe(r, 16);  // the same frame again
    EXPECT_EQ(log.count(), 1);

    // Higher run counts make this a new frame. Its times, 8 and 3, are within 16, so the next look
    // adds only the limit.
    r.frame.gpu.runs = r.frame.cpu.runs = 11;
    r.frame.cpu.last_ms = 3;  // a frame within budget
    r.limits.push_back({"limit", "Preview size shrunk", {{"limit", "max_texture_dimension_2d"}, {"asked", "20000"}}});
    // limits_added counts the limits ever added, not those still in the list, and has to be raised
    // together with it.
    r.limits_added = 1;
    log.observe(r, 16);
    ASSERT_EQ(log.count(), 2);
    EXPECT_EQ(log.entries()[1].title, "Preview size shrunk");
    EXPECT_EQ(log.entries()[1].details[1].value, "20000");

    // Clearing empties the entries but not the memory of what was seen. The record still holds the
    // limit, and the next look must not bring it back.
    log.clear();
    EXPECT_EQ(log.count(), 0);
    EXPECT_TRUE(log.entries().empty());
    log.observe(r, 16);  // nothing new comes back after a clear
    EXPECT_EQ(log.count(), 0);
}

// The engine keeps only its newest limits: a look after many more than that takes in what is
// still there, once, and nothing it has already seen.
TEST(ViolationLog, TakesInTheNewestLimitsOfABoundedRecord) {
    // Both ends are included, and the number in each title shows later which limits were taken in.
    // limits(0, -1) would give an empty list.
    auto limits = [](int first, int last) {
        std::vector<irisel::profiling::LimitEvent> out;
        for (int i = first; i <= last; ++i) out.push_back({"limit", "shrunk " + std::to_string(i), {}});
        return out;
    };
    struct Case {
        const char* name;
        int seen_first;             // the record at the first look: limits 0..seen_first-1
        int added;                  // at the second look
        std::size_t kept;           // limits still in the record then
        std::vector<std::string> new_titles;
    };
    // The number of new entries is added - seen_first, but at most kept. In the second case 10 - 2
    // = 8 are new and only the 4 kept, 6 to 9, can still be read. In the third the record holds 4
    // to 7, of which 4 and 5 were seen before, leaving 6 and 7.
    const Case cases[] = {
        {"a few more", 3, 5, 5, {"shrunk 3", "shrunk 4"}},
        {"more than the record keeps", 2, 10, 4, {"shrunk 6", "shrunk 7", "shrunk 8", "shrunk 9"}},
        {"the record dropped some already seen", 6, 8, 4, {"shrunk 6", "shrunk 7"}},
    };
    for (const auto& c : cases) {
        ViolationLog log;
        TimingRecord r;
        r.limits = limits(0, c.seen_first - 1);
        r.limits_added = static_cast<std::uint64_t>(c.seen_first);
        // The record has no frame times and the budget is 0, so no frame violations mix with the
        // limits and the count equals seen_first.
        log.observe(r, 0);
        ASSERT_EQ(log.count(), c.seen_first) << c.name;
        // Rebuilds the record as it stands after dropping old limits: with 10 added and 4 kept it
        // holds numbers 6 to 9.
        r.limits = limits(c.added - static_cast<int>(c.kept), c.added - 1);
        r.limits_added = static_cast<std::uint64_t>(c.added);
        log.observe(r, 0);
        log.observe(r, 0);  // nothing new the second time
        std::vector<std::string> titles;
        // Entries before seen_first come from the first look, so only what the later looks added
        // is compared.
        for (std::size_t i = static_cast<std::size_t>(c.seen_first); i < log.entries().size(); ++i)
            titles.push_back(log.entries()[i].title);
        EXPECT_EQ(titles, c.new_titles) << c.name;
    }
}

// The values are matched whole: neither "yes" nor an empty text counts as on, and a null pointer,
// as getenv gives for a variable that is not set, is off as well.
TEST(ProfilingSwitch, OnlyTheTwoKnownValuesTurnItOn) {
    EXPECT_EQ(profiling_mode(nullptr), ProfilingMode::off);
    EXPECT_EQ(profiling_mode(""), ProfilingMode::off);
    EXPECT_EQ(profiling_mode("0"), ProfilingMode::off);
    EXPECT_EQ(profiling_mode("yes"), ProfilingMode::off);
    EXPECT_EQ(profiling_mode("1"), ProfilingMode::overlay);
    EXPECT_EQ(profiling_mode("benchmark"), ProfilingMode::benchmark);
}

}  // namespace
}  // namespace vantrel::profiling
