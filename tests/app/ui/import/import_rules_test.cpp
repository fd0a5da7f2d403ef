/*
 * Checks the layout arithmetic of the import card from the outside in: the card in its window, its
 * height from its blocks, then the cells of the source and destination rows and of the option
 * rows. The content width of a full card, 472, is the input of most of the inner tests, so a
 * change to the card's width or padding reaches their numbers too.
 */
#include "app/ui/import/import_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::importing {
namespace {

struct CardCase {
    const char* name;
    double window_width, window_height, card_height;
    double x, y, width, content_width;
};

class ImportCard : public testing::TestWithParam<CardCase> {};

TEST_P(ImportCard, FollowsTheWindowUpTo520Px) {
    const CardCase& c = GetParam();
    const auto place = place_card(c.window_width, c.window_height, c.card_height);
    EXPECT_DOUBLE_EQ(place.width, c.width);
    EXPECT_DOUBLE_EQ(place.content_width, c.content_width);
    EXPECT_DOUBLE_EQ(place.x, c.x);
    EXPECT_DOUBLE_EQ(place.y, c.y);
    // The scope choice fills the content width.
}

// The width is the window less 48, at most 520: 568 - 48 is exactly 520, while 400 gives 352. A
// card taller than its window is still centred, hence (300 - 400) / 2 = -50.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCard,
    testing::Values(CardCase{"wide window", 1000, 800, 400, 240, 200, 520, 472},
                    CardCase{"568 px is the last full width", 568, 800, 400, 24, 200, 520, 472},
                    CardCase{"narrow window", 400, 800, 400, 24, 200, 352, 304},
                    CardCase{"short window overflows both edges", 1000, 300, 400, 240, -50, 520, 472}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ImportCardHeight, FourBlocksOrFiveWithTheScopeChoice) {
    // Header 40, options 36, buttons 38: the blocks, 156 for the rows, 16 between, 24 above and below.
    EXPECT_DOUBLE_EQ(card_height(40, false, 36, 38), 40 + 156 + 36 + 38 + 96);
    // The 44 px include the 16 px gap that a fifth block brings, which leaves 28 for the choice.
    EXPECT_DOUBLE_EQ(card_height(40, true, 36, 38), 40 + 156 + 36 + 38 + 96 + 44);
}

TEST(ImportRows, ArrowCentredAndNeverLeftOfTheBlock) {
    struct Case {
        double content_width, arrow_x;
    };
    // The arrow's x is (width - 16) / 2, held at 0: 472 gives 228, and 10 would give -3. The
    // vertical positions do not depend on the width.
    for (const Case c : {Case{472, 228}, Case{304, 144}, Case{16, 0}, Case{10, 0}, Case{0, 0}}) {
        const RowsBlock block = rows_block(c.content_width);
        EXPECT_DOUBLE_EQ(block.arrow_x, c.arrow_x) << c.content_width;
        EXPECT_DOUBLE_EQ(block.arrow_y, 70);
        EXPECT_DOUBLE_EQ(block.destination_y, 92);
    }
    EXPECT_DOUBLE_EQ(rows_block_height, 156);
}

TEST(ImportRows, TextColumnTakesWhatTheTileAndChangeLinkLeave) {
    // A link width of 0 means no link, and then its 12 px of spacing goes as well: the text runs
    // to 458, 14 px before the end.
    const RowCells plain = row_cells(472, 0);
    EXPECT_EQ(plain.tile, (Placement{12, 38}));
    EXPECT_EQ(plain.text, (Placement{62, 472 - 12 - 38 - 12 - 14}));
    // "Change" at 44 px: the link asks 13 + 5 + 44 and another 12 px of spacing.
    const double link = change_piece_width(44);
    EXPECT_DOUBLE_EQ(link, 62);
    const RowCells changing = row_cells(472, link);
    EXPECT_EQ(changing.text, (Placement{62, 472 - 12 - 38 - 12 - 14 - 62 - 12}));
    EXPECT_EQ(changing.change, (Placement{472 - 14 - 62, 62}));
}

TEST(ImportOptions, TwoOptionsShareTheRowAndOneSpansIt) {
    const double least = option_min_width(8);
    EXPECT_DOUBLE_EQ(least, 16 + 10 + 8 + 10 + 28);
    // 472 wide: 4 + 4 padding, 32 between, two shares of 216.
    const auto two = option_cells(472, true, least, least);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (Placement{4, 216}));
    EXPECT_EQ(two[1], (Placement{252, 216}));
    const auto one = option_cells(472, false, least, least);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (Placement{4, 464}));
    // Too narrow for both: neither goes below its least width.
    const auto squeezed = option_cells(100, true, least, least);
    EXPECT_DOUBLE_EQ(squeezed[0].size, least);
    EXPECT_DOUBLE_EQ(squeezed[1].size, least);
}

TEST(ImportOptions, IconSwitchAndTextInsideAnOptionRow) {
    // Icon and switch are centred in the row: (36 - 16) / 2 = 10 and (36 - 28) / 2 = 4. The lower
    // limit of 36 applies first, so a height of 20 gives the same icon position.
    const OptionRow row = option_row(216, 36);
    EXPECT_EQ(row.icon, (Placement{0, 16}));
    EXPECT_EQ(row.text, (Placement{26, 216 - 16 - 28 - 20}));
    EXPECT_EQ(row.toggle, (Placement{216 - 28, 28}));
    EXPECT_DOUBLE_EQ(row.icon_y, 10);
    EXPECT_DOUBLE_EQ(row.toggle_y, 4);
    // Never lower than 36.
    const OptionRow low = option_row(216, 20);
    EXPECT_DOUBLE_EQ(low.height, 36);
    EXPECT_DOUBLE_EQ(low.icon_y, 10);
    EXPECT_DOUBLE_EQ(option_row(216, 50).toggle_y, 11);
}

}  // namespace
}  // namespace vantrel::ui::importing
