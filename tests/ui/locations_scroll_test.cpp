// Where the locations list scrolls to show the open folder's row: the rows' places (titles 26 px,
// entries 28, 1 apart) and the least move that shows a row whole, within the list's ends.
#include "app/ui/library/locations_scroll.hpp"

#include <gtest/gtest.h>

#include <array>

namespace vantrel::ui::library {
namespace {

TEST(LocationsScroll, RowsStackTitlesAndEntries) {
    // LOCAL, three entries, REMOVABLE MEDIA, one entry.
    const std::array<bool, 6> titles{true, false, false, false, true, false};
    EXPECT_DOUBLE_EQ(location_row_top(titles, 0), 0);
    EXPECT_DOUBLE_EQ(location_row_top(titles, 1), 27);
    EXPECT_DOUBLE_EQ(location_row_top(titles, 4), 27 + 3 * 29);
    EXPECT_DOUBLE_EQ(location_row_top(titles, 5), 27 + 3 * 29 + 27);
    EXPECT_DOUBLE_EQ(locations_height(titles), 26 + 4 * 28 + 26 + 5);
    EXPECT_DOUBLE_EQ(locations_height(std::span<const bool>{}), 0);
    EXPECT_DOUBLE_EQ(location_row_top(titles, 99), locations_height(titles) + 1) << "past the end: under the last";
}

// A viewport 300 high over a column of 1000, the row 28 high.
TEST(LocationsScroll, TheLeastMoveThatShowsTheRowWhole) {
    const struct {
        const char* name;
        double offset, row_top, expected;
    } cases[] = {
        {"shown already: no move", 100, 250, 100},
        {"just shown at the foot", 0, 272, 0},
        {"a pixel below the foot", 0, 273, 1},
        {"far below: it stands at the foot", 0, 800, 800 + 28 - 300},
        {"above the top: it stands at the top", 500, 120, 120},
        {"the last row: the list's end", 0, 972, 700},
        {"an offset past the end comes back", 900, 500, 500},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(revealing_offset(c.offset, c.row_top, 28, 300, 1000), c.expected) << c.name;
    // A column shorter than the viewport never scrolls; a viewport shorter than the row shows its top.
    EXPECT_DOUBLE_EQ(revealing_offset(40, 100, 28, 300, 200), 0);
    EXPECT_DOUBLE_EQ(revealing_offset(0, 400, 28, 10, 1000), 400);
}

}  // namespace
}  // namespace vantrel::ui::library
