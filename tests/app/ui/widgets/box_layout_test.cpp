/*
 * Checks the one-dimensional box solver and the hints derived from its cells. solve_box takes
 * cells, a box and a total length and returns a position and size per cell; the table covers
 * growing, shrinking, alignment and hidden cells. box_hints and cross_hints go the other way and
 * reduce the cells to a single Hints, by summing along the box or merging across it.
 */
#include "app/ui/widgets/box_layout.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::widgets {
namespace {

struct SolveCase {
    const char* name;
    std::vector<Cell> cells;
    // Start padding, end padding, spacing, then alignment. An empty {} means no padding and no
    // spacing.
    Box box;
    // The whole length, paddings included: 10 + 20 + 6 + 30 + 12 = 78 in the first case.
    double size;
    std::vector<Placement> expected;
};

class SolveBox : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveBox, PlacesCells) {
    const SolveCase& c = GetParam();
    const auto placed = solve_box(c.cells, c.box, c.size);
    // Stops before the loop if the counts differ, as the loop indexes both lists.
    ASSERT_EQ(placed.size(), c.expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(placed[i].position, c.expected[i].position, 1e-9) << "cell " << i;
        EXPECT_NEAR(placed[i].size, c.expected[i].size, 1e-9) << "cell " << i;
    }
}

const Hints fixed20{20, 20, 20, 0};
const Hints text30{30, 30, unbounded, 0};
const Hints gap{0, 0, unbounded, 1};

// When space is short, cells shrink in proportion to preferred minus minimum: 90 wanted in 60
// leaves 30 to lose over rooms of 20, 0 and 40, so they give up 10, 0 and 20. Centred cells keep
// their preferred size instead of growing: 100 - 22 - 56 leaves 22, half of it goes in front, and
// the group starts at 10 + 11 = 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveBox,
    testing::Values(
        SolveCase{"PreferredSizesWhenExact", {{fixed20}, {text30}}, {10, 12, 6}, 78,
                  {{10, 20}, {36, 30}}},
        SolveCase{"SpareGoesToTheStretchingCell",
                  {{fixed20}, {gap}, {fixed20}}, {0, 0, 12}, 200, {{0, 20}, {32, 136}, {180, 20}}},
        SolveCase{"StretchSharesByFactor",
                  {{Hints{0, 0, unbounded, 1}}, {Hints{0, 0, unbounded, 3}}}, {}, 100,
                  {{0, 25}, {25, 75}}},
        SolveCase{"MaximumCapsGrowthAndPassesTheRestOn",
                  {{Hints{0, 0, 10, 1}}, {Hints{0, 0, unbounded, 1}}}, {}, 100,
                  {{0, 10}, {10, 90}}},
        SolveCase{"NoStretchGrowsAllAlike",
                  {{Hints{10, 10, unbounded, 0}}, {Hints{10, 10, unbounded, 0}}}, {}, 40,
                  {{0, 20}, {20, 20}}},
        SolveCase{"ShrinksTowardsMinimaByRoom",
                  {{Hints{10, 30, unbounded, 0}}, {Hints{20, 20, unbounded, 0}},
                   {Hints{0, 40, unbounded, 0}}},
                  {}, 60, {{0, 20}, {20, 20}, {40, 20}}},
        SolveCase{"NeverBelowMinima", {{Hints{30, 40, unbounded, 0}}, {fixed20}}, {}, 10,
                  {{0, 30}, {30, 20}}},
        SolveCase{"CentreKeepsTheGroupCentred",
                  {{fixed20}, {text30}}, {10, 12, 6, Alignment::center}, 100,
                  {{21, 20}, {47, 30}}},
        SolveCase{"StartAndEnd", {{fixed20}}, {4, 4, 0, Alignment::end}, 50, {{26, 20}}},
        SolveCase{"HiddenCellsTakeNoSpacing",
                  {{fixed20}, {fixed20, false}, {text30}}, {0, 0, 8}, 58,
                  {{0, 20}, {20, 0}, {28, 30}}},
        SolveCase{"FixedCellsWithStretchAlignmentKeepTheirSize",
                  {{fixed20}}, {0, 0, 0, Alignment::stretch}, 50, {{0, 20}}}),
    [](const testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.name); });

TEST(BoxHints, SumsAlongAndMergesAcross) {
    // The third cell is hidden, so neither its 100, its stretch nor a second spacing reaches the
    // sums of 47, 72 and 82.
    const std::vector<Cell> cells{{Hints{14, 14, 14, 0}}, {Hints{5, 30, 40, 2}},
                                  {Hints{100, 100, 100, 1}, false}};
    const Box box{10, 12, 6};
    EXPECT_EQ(box_hints(cells, box), (Hints{10 + 14 + 6 + 5 + 12, 10 + 14 + 6 + 30 + 12,
                                            10 + 14 + 6 + 40 + 12, 2}));
    EXPECT_EQ(box_hints({}, box), (Hints{22, 22, 22, 0}));

    const std::vector<Cell> unbound{{Hints{0, 5, unbounded, 0}}};
    EXPECT_EQ(box_hints(unbound, {}).max, unbounded);
    // A preferred size outside its own bounds counts clamped.
    const std::vector<Cell> odd{{Hints{10, 50, 20, 0}}, {Hints{10, 2, 20, 0}}};
    // 50 is cut to 20 and 2 is raised to 10, which makes 30.
    EXPECT_EQ(box_hints(odd, {}).preferred, 30);

    const std::vector<Cell> column{{Hints{10, 24, 30, 1}}, {Hints{20, 22, unbounded, 0}}};
    // Across, the largest minimum and preferred size and the smallest maximum win, and one cell
    // without stretch makes the result 0.
    EXPECT_EQ(cross_hints(column), (Hints{20, 24, 30, 0}));
    const std::vector<Cell> tight{{Hints{24, 24, 24, 0}}, {Hints{8, 8, 8, 1}}};
    // The smallest maximum, 8, lies below the largest minimum, 24, and is raised to it so the
    // range stays valid.
    EXPECT_EQ(cross_hints(tight), (Hints{24, 24, 24, 0}));
}

}  // namespace
}  // namespace vantrel::ui::widgets
