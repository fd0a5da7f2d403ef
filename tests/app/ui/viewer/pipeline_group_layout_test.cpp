#include "app/ui/viewer/pipeline_group_layout.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::viewer {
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

}  // namespace
}  // namespace vantrel::ui::viewer
