/*
 * Checks how history steps become the rows of the list and how a step's age is worded. Steps go in
 * oldest first and rows come out newest first, each with its label, its age, whether it is the
 * start and whether it is undone. The current time is passed in, so no result depends on the
 * clock.
 */
#include "app/editor/history/show_in_ui.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::editor::history {
namespace {

using vantrel_core::edit::Step;

Step step(std::int64_t at, std::string label) { return Step{at, std::move(label), {}, std::nullopt}; }

TEST(HistoryRows, NewestFirstWithTheUndoneStepsAboveTheCurrentOne) {
    const std::int64_t now = 10'000'000;
    const std::vector<Step> steps{step(now - 7'200'000, "Opened"), step(now - 120'000, "Exposure"),
                                  step(now - 30'000, "Contrast"), step(now, "Highlights")};
    const std::vector<Row> expected{{"Highlights", "now", false, true},
                                    {"Contrast", "now", false, true},
                                    {"Exposure", "2 min", false, false},
                                    {"Opened", "2 h", true, false}};
    // Index 1, "Exposure", is current, so indexes 2 and 3 count as undone. The opening step is
    // 7,200,000 ms old, which reads as 2 h.
    EXPECT_EQ(rows_of(steps, 1, now), expected);
}

TEST(HistoryRows, ASingleStepIsTheStartAndNeverUndone) {
    EXPECT_EQ(rows_of({step(5, "History cleared")}, 0, 5), (std::vector<Row>{{"History cleared", "now", true, false}}));
}

struct AgeCase {
    const char* name;
    std::int64_t elapsed_ms;
    const char* text;
};

class AgeText : public testing::TestWithParam<AgeCase> {};

TEST_P(AgeText, WholeUnits) { EXPECT_EQ(age_text(GetParam().elapsed_ms), GetParam().text); }

// The cases sit on both sides of each change of unit, and ages round down. The LL suffix matters:
// 29 days in milliseconds are 2,505,600,000, too much for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Cases, AgeText,
                         testing::Values(AgeCase{"59.9 s", 59'900, "now"}, AgeCase{"60 s", 60'000, "1 min"},
                                         AgeCase{"59 min 59.999 s", 3'599'999, "59 min"},
                                         AgeCase{"1 h", 3'600'000, "1 h"},
                                         AgeCase{"29 d 23 h", 29 * 86'400'000LL + 23 * 3'600'000LL, "29 d"},
                                         AgeCase{"30 d", 2'592'000'000LL, "1 mo"},
                                         AgeCase{"in the future", -5'000, "now"}),
                         [](const testing::TestParamInfo<AgeCase>& info) {
                             // The names hold spaces and dots, which GoogleTest doesn't accept in
                             // a test name.
                             return test_support::case_name(info.index, info.param.name);
                         });

}  // namespace
}  // namespace vantrel::editor::history
