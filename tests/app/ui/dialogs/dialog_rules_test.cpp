/*
 * Checks the layout arithmetic of the dialogs against worked pixel values: where the card sits in
 * its window, how its rows stack, and how the title, check list and button rows divide their
 * width. The functions under test are plain calculations, so the tests share no state and may run
 * in any order. The pieces nest: the content width that comes out of the card placement, 452 for a
 * 500 px card, is the width the column and button tests start from.
 */
#include "app/ui/dialogs/dialog_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vantrel::ui::dialogs {
namespace {

// The second line holds the inputs, the third the expected place. card_height serves as both,
// because the placement must return the height it was given.
struct CardCase {
    const char* name;
    double window_width, window_height, max_width, card_height;
    double x, y, width, content_width;
};

class CardPlacement : public testing::TestWithParam<CardCase> {};

TEST_P(CardPlacement, CentresTheCardWithin24PxMargins) {
    const CardCase& c = GetParam();
    const CardPlace place = place_card(c.window_width, c.window_height, c.max_width, c.card_height);
    EXPECT_DOUBLE_EQ(place.width, c.width);
    EXPECT_DOUBLE_EQ(place.content_width, c.content_width);
    EXPECT_DOUBLE_EQ(place.x, c.x);
    EXPECT_DOUBLE_EQ(place.y, c.y);
    EXPECT_DOUBLE_EQ(place.height, c.card_height);
}

// The width is the smaller of max_width and the window less 48, and never below 0; the content is
// 48 narrower again, with the same floor. For 300 px that is min(440, 252) = 252 and 204 inside.
// For 40 px, 40 - 48 is negative, so the width is 0 and x is 40 / 2 = 20. Height has no such
// limit, so y may be negative: (300 - 400) / 2 = -50.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardPlacement,
    testing::Values(
        CardCase{"prompt in a 500 px window keeps its 440", 500, 400, 440, 200, 30, 100, 440, 392},
        CardCase{"prompt in a 300 px window has no minimum", 300, 400, 440, 200, 24, 100, 252, 204},
        CardCase{"settings card in 1000 x 700", 1000, 700, 760, 520, 120, 90, 760, 712},
        CardCase{"settings card in 700 x 500", 700, 500, 760, 436, 24, 32, 652, 604},
        CardCase{"548 px is the last width with margins of 24", 548, 600, 500, 300, 24, 150, 500, 452},
        CardCase{"a card taller than the window overflows both edges", 800, 300, 500, 400, 150, -50, 500, 452},
        CardCase{"a window narrower than the margins gives no card", 40, 300, 500, 100, 20, 100, 0, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ContentColumn, StacksRowsBelow24PxWith16PxGaps) {
    // A prompt: title 40, message 38, button row 40.
    const std::array<Cell, 3> prompt{Cell{{40, 40, 40, 0}}, Cell{{38, 38, 38, 0}}, Cell{{40, 40, 40, 0}}};
    // Each row starts 16 px after the end of the one before: 24, then 24 + 40 + 16 = 80, then 80 +
    // 38 + 16 = 134. The last ends at 174, and 24 px below it make 198.
    const Column column = content_column(prompt);
    EXPECT_DOUBLE_EQ(column.hints.preferred, 40 + 38 + 40 + 48 + 32);
    ASSERT_EQ(column.rows.size(), 3u);
    EXPECT_EQ(column.rows[0], (Placement{24, 40}));
    EXPECT_EQ(column.rows[1], (Placement{80, 38}));
    EXPECT_EQ(column.rows[2], (Placement{134, 40}));
}

TEST(ContentColumn, AnEmptyFirstRowStillTakesItsGap) {
    // The copy dialog's key handler: no height, but the title starts 40 px below the top.
    const std::array<Cell, 2> rows{Cell{{0, 0, 0, 0}}, Cell{{40, 40, 40, 0}}};
    // 24 + 0 + 16 = 40. Skipping rows merely because they have no height would pull the title up
    // to 24.
    const Column column = content_column(rows);
    EXPECT_DOUBLE_EQ(column.rows[1].position, 40);
    EXPECT_DOUBLE_EQ(column.hints.preferred, 40 + 16 + 48);
}

TEST(ContentColumn, HiddenRowsTakeNoRoomAndNoGap) {
    // The false marks the middle cell as hidden. It still has its entry in the result, so the
    // third row stays at index 2, at 24 + 40 + 16 = 80.
    const std::array<Cell, 3> rows{Cell{{40, 40, 40, 0}}, Cell{{99, 99, 99, 0}, false}, Cell{{32, 32, 32, 0}}};
    const Column column = content_column(rows);
    EXPECT_DOUBLE_EQ(column.hints.preferred, 40 + 32 + 16 + 48);
    EXPECT_DOUBLE_EQ(column.rows[2].position, 80);
}

TEST(TitleRow, TheBadgeShiftsTheTitleBy54AndSetsTheLeastHeight) {
    // The last argument is the height of the title text. With a badge the row is at least 40 px
    // high, so 22 becomes 40; without one the text alone decides.
    const TitleRow with_badge = title_row(true, 400, 22);
    EXPECT_DOUBLE_EQ(with_badge.title_x, 54);
    EXPECT_DOUBLE_EQ(with_badge.title_width, 346);
    EXPECT_DOUBLE_EQ(with_badge.height, 40);
    EXPECT_DOUBLE_EQ(with_badge.badge_y, 0);

    const TitleRow bare = title_row(false, 400, 22);
    EXPECT_DOUBLE_EQ(bare.title_x, 0);
    EXPECT_DOUBLE_EQ(bare.title_width, 400);
    EXPECT_DOUBLE_EQ(bare.height, 22);

    // A title wrapped to three lines: the row grows, the badge stays centred.
    const TitleRow wrapped = title_row(true, 200, 66);
    EXPECT_DOUBLE_EQ(wrapped.height, 66);
    EXPECT_DOUBLE_EQ(wrapped.badge_y, 13);
}

TEST(TitleRow, ToneColoursFollowTheColourSpace) {
    // Tones are kept as text so that a row can be one array of strings. Tone 7 stands for numbers
    // without colours of their own, which get those of tone 0.
    const std::array<std::array<const char*, 3>, 4> table{{
        {"0", "#eeb04f", "#e5b360"},
        {"1", "#ffb84d", "#ecb75c"},
        {"2", "#ff5c6c", "#ec6770"},
        {"7", "#eeb04f", "#e5b360"},
    }};
    for (const auto& [tone, srgb, p3] : table) {
        EXPECT_STREQ(tone_colour(std::stoi(tone), false), srgb) << tone;
        EXPECT_STREQ(tone_colour(std::stoi(tone), true), p3) << tone;
    }
}

// box_height is 8 px plus 30 for each row of the longer column: 7 rows split 4 and 3, so 8 + 4 *
// 30 = 128.
struct SplitCase {
    int count;
    int first;   // rows in column 0
    int second;  // rows in column 1
    double box_height;
};

class CheckListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CheckListSplit, TheFirstColumnTakesTheLargerHalf) {
    const SplitCase& c = GetParam();
    int first = 0;
    int second = 0;
    for (int i = 0; i < c.count; ++i) {
        const bool a = in_column(0, i, c.count);
        const bool b = in_column(1, i, c.count);
        EXPECT_NE(a, b) << "row " << i << " must be in exactly one column";
        // A bool adds 0 or 1, so these count the rows of each column. When a row is in column 0
        // the count must equal i + 1, which fails as soon as an earlier row was left out.
        first += a;
        second += b;
        // Column 0 holds a prefix of the rows.
        if (a) { EXPECT_EQ(first, i + 1); }
    }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(rows_per_column(c.count), c.first);
    EXPECT_DOUBLE_EQ(rows_box_height(c.count), c.box_height);
    EXPECT_DOUBLE_EQ(check_list_height(15, c.count), 15 + 6 + c.box_height);
    // Indexes just outside the list belong to neither column, also when the list is empty.
    EXPECT_FALSE(in_column(0, c.count, c.count));
    EXPECT_FALSE(in_column(1, -1, c.count));
}

// The test name is built from the count, so each count may appear only once.
INSTANTIATE_TEST_SUITE_P(Counts, CheckListSplit,
                         testing::Values(SplitCase{0, 0, 0, 8}, SplitCase{1, 1, 0, 38}, SplitCase{7, 4, 3, 128},
                                         SplitCase{8, 4, 4, 128}, SplitCase{9, 5, 4, 158}),
                         [](const auto& info) { return "n" + std::to_string(info.param.count); });

TEST(CheckList, ColumnsShareTheBoxInsideItsPadding) {
    // 452 less 4 px at both ends and 4 between the columns leaves 440, or 220 each.
    const auto columns = check_columns(452);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], (Placement{4, 220}));
    EXPECT_EQ(columns[1], (Placement{228, 220}));
}

TEST(CheckList, RowPlacesBoxLabelAndNote) {
    // Going right: 6 + 16 + 8 = 30 for the label, 30 + 40 + 8 = 78 for the note, which takes the
    // rest up to 6 px before the end. The least width gives the note just its own 50: 78 + 50 + 6
    // = 134.
    const auto cells = check_row(220, 40, 50);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (Placement{6, 16}));
    EXPECT_EQ(cells[1], (Placement{30, 40}));
    EXPECT_EQ(cells[2], (Placement{78, 220 - 6 - 78}));
    EXPECT_DOUBLE_EQ(check_row_min_width(40, 50), 134);
}

TEST(ButtonRow, PacksButtonsToTheRightEnd8PxApart) {
    const std::array<double, 2> widths{70, 90};
    // Placed from the right end, though the result keeps the order of the widths: 452 - 90 = 362,
    // then 362 - 8 - 70 = 284.
    const auto placed = button_row(widths, 452);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], (Placement{362, 90}));
    EXPECT_EQ(placed[0], (Placement{284, 70}));

    // The second argument is added on top of the tallest button, and the row counts at least 32 px
    // even without buttons.
    const std::array<double, 2> heights{32, 32};
    EXPECT_DOUBLE_EQ(button_row_height(heights, 8), 40);
    EXPECT_DOUBLE_EQ(button_row_height(heights, 0), 32);
    const std::array<double, 1> tall{36};
    EXPECT_DOUBLE_EQ(button_row_height(tall, 0), 36);
    EXPECT_DOUBLE_EQ(button_row_height({}, 0), 32);
}

}  // namespace
}  // namespace vantrel::ui::dialogs
