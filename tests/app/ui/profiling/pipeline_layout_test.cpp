/*
 * Checks the pixel arithmetic of the pipeline view: the view's size, the row of stage columns, a
 * stage card, the column of the timing panel and the dashes of a connector. The functions take
 * plain numbers and give numbers back, so a test needs no widgets, and the tests share no state.
 * Step blocks lead into the panel column: `step_block_height` gives 40, 56 and 0 for three steps
 * with 40 px cards, and the column test passes the same three by hand.
 */
#include "app/ui/profiling/pipeline_layout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace vantrel::ui::profiling::pipeline {
namespace {

using ::testing::ElementsAre;

TEST(PipelineView, CardWidthStopsAt880AndHeightLeaves154) {
    struct Case {
        const char* name;
        double area, panel, width;
    };
    // The width is the area less the panel and a further 380 px, cut off at 880: 1700 - 324 - 380
    // = 996 gives 880, while 1500 - 324 - 380 = 796 stays. There is no lower bound, so a caller
    // must expect a negative width.
    const Case cases[] = {
        {"wide area, develop panel", 1700, 324, 880},
        {"under the cap", 1500, 324, 796},
        {"narrow, develop panel", 1000, 324, 296},
        {"narrow, no panel", 1000, 0, 620},
        {"too narrow: no width", 600, 324, -104},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(view_width(c.area, c.panel), c.width) << c.name;
    EXPECT_DOUBLE_EQ(view_height(760), 606);
    EXPECT_DOUBLE_EQ(view_height(100), -54);
}

TEST(PipelineView, ColumnsStand210ApartAndAnIndexWithoutACellStandsAtZero) {
    struct Case {
        int index, count;
        double x;
    };
    // A column is 196 px wide with 14 px to the next, hence the step of 210. Index 3 of 3 is past
    // the end and gives 0, not 630.
    for (const auto& c : {Case{0, 3, 0}, Case{1, 3, 210}, Case{2, 3, 420}, Case{4, 8, 840}, Case{3, 3, 0},
                          Case{-1, 3, 0}, Case{0, 0, 0}})
        EXPECT_DOUBLE_EQ(cell_x(c.index, c.count), c.x) << c.index << " of " << c.count;
    // No gap follows the last column: 3 * 210 - 14 = 616. An empty row is 0, not -14.
    EXPECT_DOUBLE_EQ(row_width(3), 616);
    EXPECT_DOUBLE_EQ(row_width(1), 196);
    EXPECT_DOUBLE_EQ(row_width(0), 0);
    // A tick stands half a pixel left of its column's middle: for column 1, 210 + 196 / 2 - 0.5 =
    // 307.5.
    EXPECT_DOUBLE_EQ(fork_tick_x(0), 97.5);
    EXPECT_DOUBLE_EQ(fork_tick_x(1), 307.5);
    EXPECT_DOUBLE_EQ(fork_tick_x(2), 517.5);
}

TEST(StageCard, HeightIsPaddingHeaderAndEachFurtherCellAfterAGap) {
    struct Case {
        const char* name;
        double header;
        std::optional<double> note;
        std::vector<double> rows;
        double height;
    };
    // The padding is 12 px in total and the gap 1 px: 14 + 24 + 24 + 2 + 12 = 76. A missing note
    // takes neither height nor gap.
    const Case cases[] = {
        {"header only", 14, std::nullopt, {}, 26},
        {"with a note", 14, 13, {}, 40},
        {"two rows", 14, std::nullopt, {24, 24}, 76},
        {"note and a row", 28, 26, {24}, 92},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(card_height(c.header, c.note, c.rows), c.height) << c.name;
}

TEST(StageCard, TitleTakesWhatTheBadgeAndValueLeave) {
    EXPECT_DOUBLE_EQ(title_width(184, std::nullopt, std::nullopt), 184);
    // A badge or value that is present also costs a 4 px gap: 184 - 22 - 4 = 158, then 158 - 40 -
    // 4 = 114.
    EXPECT_DOUBLE_EQ(title_width(184, 22, std::nullopt), 158);
    EXPECT_DOUBLE_EQ(title_width(184, 22, 40), 114);
    EXPECT_DOUBLE_EQ(title_width(125.5, 200, std::nullopt), 0);
}

TEST(StageStepBlock, ChainShowsNoArrowBeforeTheFirstCardAndLeavesTheLastStepOut) {
    struct Case {
        int index, count;
        bool arrow, card;
        double height;  // with a 40 px card
    };
    // The last step's block is empty because `panel_column` places that card at the foot. An arrow
    // adds 16 px, so the middle one of three steps is 16 + 40 = 56.
    const Case cases[] = {
        {0, 1, false, false, 0},  {0, 2, false, true, 40}, {1, 2, false, false, 0}, {0, 3, false, true, 40},
        {1, 3, true, true, 56},   {2, 3, false, false, 0}, {0, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(step_arrow_shown(c.index, c.count), c.arrow) << c.index << " of " << c.count;
        EXPECT_EQ(step_card_shown(c.index, c.count), c.card) << c.index << " of " << c.count;
        EXPECT_DOUBLE_EQ(step_block_height(c.index, c.count, 40), c.height) << c.index << " of " << c.count;
    }
}

TEST(StageTimingPanel, ColumnForNoneOneAndThreeSteps) {
    // No steps: card 60, arrow, states, gap, then the connector to the foot; no last card.
    auto none = panel_column(400, 60, {}, std::nullopt);
    // The offsets add up from the card down: 16 px of arrow, 120 of states and 6 of gap, so
    // whatever follows starts at 60 + 142 = 202.
    EXPECT_DOUBLE_EQ(none.arrow_y, 60);
    EXPECT_DOUBLE_EQ(none.states_y, 76);
    EXPECT_DOUBLE_EQ(none.gap_y, 196);
    EXPECT_TRUE(none.step_y.empty());
    EXPECT_DOUBLE_EQ(none.connector_y, 202);
    EXPECT_DOUBLE_EQ(none.connector_height, 198);
    // This y counts from the connector's own top, 14 px before its end: 198 - 14 = 184.
    EXPECT_DOUBLE_EQ(none.connector_arrow_y, 184);
    EXPECT_DOUBLE_EQ(none.min_height, 218);

    // One step: its block is empty and its card stands at the foot.
    const std::vector<double> one_block{0};
    auto one = panel_column(400, 60, one_block, 50);
    EXPECT_THAT(one.step_y, ElementsAre(202));
    EXPECT_DOUBLE_EQ(one.connector_y, 202);
    // The connector ends where the last card begins: 400 - 202 - 50 = 148.
    EXPECT_DOUBLE_EQ(one.connector_height, 148);
    EXPECT_DOUBLE_EQ(one.last_y, 350);
    EXPECT_DOUBLE_EQ(one.last_y + 50, 400);

    // Three steps: card, arrow + card, nothing; the connector takes the rest.
    const std::vector<double> three_blocks{40, 56, 0};
    auto three = panel_column(500, 60, three_blocks, 44);
    // Blocks follow each other without a gap. The empty last block still gets an entry, so
    // `step_y` matches the blocks one to one.
    EXPECT_THAT(three.step_y, ElementsAre(202, 242, 298));
    EXPECT_DOUBLE_EQ(three.connector_y, 298);
    EXPECT_DOUBLE_EQ(three.connector_height, 158);
    EXPECT_DOUBLE_EQ(three.last_y, 456);
    EXPECT_DOUBLE_EQ(three.min_height, 298 + 16 + 44);
}

TEST(StageTimingPanel, ConnectorNeverShrinksBelow16AndFollowsTheCardHeight) {
    // Exactly the minimum: a 16 px connector, its arrow at y 2.
    const std::vector<double> blocks{40, 0};
    auto exact = panel_column(202 + 40 + 16 + 30, 60, blocks, 30);
    EXPECT_DOUBLE_EQ(exact.connector_height, 16);
    EXPECT_DOUBLE_EQ(exact.connector_arrow_y, 2);
    // Shorter than the minimum (a row that has not been measured yet): still 16.
    EXPECT_DOUBLE_EQ(panel_column(0, 60, blocks, 30).connector_height, 16);
    // A taller stage card moves everything below it.
    auto tall = panel_column(400, 90, {}, std::nullopt);
    EXPECT_DOUBLE_EQ(tall.arrow_y, 90);
    EXPECT_DOUBLE_EQ(tall.connector_y, 232);
}

TEST(PipelineConnector, DashesEverySixPixelsAlongTheLongerSide) {
    // A dash is 3 px long. Only whole periods count: 20 px hold three, so the 2 px past 18 stay
    // empty.
    EXPECT_THAT(dashes(30, 2), ElementsAre(Dash{0, 0, 3, 2}, Dash{6, 0, 3, 2}, Dash{12, 0, 3, 2}, Dash{18, 0, 3, 2},
                                           Dash{24, 0, 3, 2}));
    EXPECT_THAT(dashes(2, 20), ElementsAre(Dash{0, 0, 2, 3}, Dash{0, 6, 2, 3}, Dash{0, 12, 2, 3}));
    // A square counts as vertical.
    EXPECT_THAT(dashes(12, 12), ElementsAre(Dash{0, 0, 12, 3}, Dash{0, 6, 12, 3}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double width, height;
        int count;
    };
    // Lengths without a finite value must give 0, since converting infinity or NaN to an int is
    // undefined behaviour. One NaN side doesn't spoil the count: height 13 still gives two
    // periods.
    const Case cases[] = {
        {"shorter than a period", 5.9, 1, 0}, {"both negative", -12, -30, 0}, {"both not numbers", nan, nan, 0},
        {"width not a number", nan, 13, 2},   {"one whole period", 6, 1, 1},   {"unbounded", inf, 1, 0},
        {"solid-sized 40", 40, 2, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(dash_count(c.width, c.height), c.count) << c.name;
}

}  // namespace
}  // namespace vantrel::ui::profiling::pipeline
