#include "app/ui/profiling/pipeline_group_layout.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::profiling::pipeline {
namespace {

using widgets::Hints;
using widgets::Placement;

const Hints line{14, 14, 14, 0};
const Hints not_made_yet{};  // a row whose instance doesn't exist: empty hints

TEST(PipelineGroup, TitleAloneSitsBelowThePadding) {
    const Hints cells[] = {line};
    const auto places = group_column(cells, 200);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], (Placement{6, 14}));
}

TEST(PipelineGroup, FiveCellsFourGapsPackedFromTheTop) {
    // Title, second line and three rows; leftover height stays below the last row.
    const Hints cells[] = {line, line, line, line, line};
    const auto places = group_column(cells, 300);
    ASSERT_EQ(places.size(), 5u);
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], (Placement{6 + 15.0 * i, 14})) << i;
}

TEST(PipelineGroup, RowNotMadeYetStillTakesAGap) {
    const Hints cells[] = {line, not_made_yet, line};
    const auto places = group_column(cells, 300);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1], (Placement{21, 0}));
    EXPECT_EQ(places[2], (Placement{22, 14}));
}

TEST(PipelineGroup, WidthFromTheWidestCellPlusPadding) {
    const Hints cells[] = {{40, 60, 200, 1}, {80, 90, 120, 0}};
    EXPECT_EQ(group_width(cells), (Hints{92, 102, 132, 0}));
    // A maximum below another cell's minimum gives way to that minimum.
    const Hints clash[] = {{10, 20, 30, 1}, {50, 50, 60, 1}};
    EXPECT_EQ(group_width(clash), (Hints{62, 62, 62, 1}));
}

TEST(PipelineGroup, ALowBoxShortensItsLinesFromTheirPreferences) {
    // 6 + 14 + 1 + 14 + 1 + 14 + 6 = 56 wanted, 36 given: the lines share the 20 px shortfall.
    const Hints shrinking{0, 14, widgets::unbounded, 0};
    const Hints cells[] = {shrinking, shrinking, shrinking};
    const auto places = group_column(cells, 36);
    ASSERT_EQ(places.size(), 3u);
    double total = 0;
    for (const auto& p : places) total += p.size;
    EXPECT_NEAR(total, 36 - 12 - 2, 1e-9);
    EXPECT_EQ(places[0].position, 6);
    EXPECT_NEAR(places[2].position + places[2].size, 36 - 6, 1e-9);
}

// A stage column across: its cells combined, held at the column's 196 px.
TEST(StageColumn, WidthCombinesTheCellsAtTheColumnsWidth) {
    const Hints card{12, 150, widgets::unbounded, 0};
    const Hints arrow{8, 8, widgets::unbounded, 0};
    const Hints stretching{0, 0, widgets::unbounded, 1};
    const Hints wide_step{12, 240, widgets::unbounded, 0};
    const Hints cells[] = {card, arrow, stretching, wide_step, stretching};
    const Hints h = panel_width(cells, 196);
    EXPECT_EQ(h.min, 196);
    EXPECT_EQ(h.max, 196);
    EXPECT_EQ(h.preferred, 240) << "the widest preference";
    EXPECT_EQ(h.stretch, 0) << "the smallest stretch";
    // Only stretching cells: the column stretches.
    const Hints gaps[] = {stretching, stretching};
    EXPECT_EQ(panel_width(gaps, 196).stretch, 1);
}

}  // namespace
}  // namespace vantrel::ui::profiling::pipeline
