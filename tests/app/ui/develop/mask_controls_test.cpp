#include "app/ui/develop/mask_controls.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

TEST(AddMaskTileRow, HintsForThreeAndFiveTiles) {
    const std::vector<double> drawn{24, 28, 26};
    const widgets::Hints three = tile_row_hints(drawn);
    EXPECT_EQ(three.min, 136);
    // Every tile asks for at least its 42 px minimum.
    EXPECT_EQ(three.preferred, 136);
    EXPECT_EQ(three.max, 30010);
    EXPECT_EQ(three.stretch, 3);
    const std::vector<double> all{34, 52, 24, 28, 26};
    const widgets::Hints five = tile_row_hints(all);
    EXPECT_EQ(five.min, 224);
    EXPECT_EQ(five.preferred, 42 + 52 + 42 * 3 + 8 + 6);
    EXPECT_EQ(five.stretch, 5);
}

TEST(AddMaskTileRow, SpareWidthIsSharedAlike) {
    // 284 px with three tiles: 278 inside, 4 px of gaps, each tile a third of 274 px.
    const std::vector<double> drawn{24, 28, 26};
    const std::vector<widgets::Placement> places = solve_tile_row(drawn, 284);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].position, 3);
    EXPECT_NEAR(places[0].size, 274.0 / 3, 1e-9);
    EXPECT_NEAR(places[1].position, 3 + 91.3333 + 2, 1e-3);
    EXPECT_NEAR(places[2].position + places[2].size, 281, 1e-9);
    // Too narrow: the tiles stay at their 42 px minimum.
    for (const widgets::Placement& p : solve_tile_row(drawn, 100)) EXPECT_EQ(p.size, 42);
}

TEST(AddMaskTileRow, IconOverTitleCentred) {
    const TileColumn c = tile_column(91, 12);
    EXPECT_DOUBLE_EQ(c.icon_x, 36.5);
    EXPECT_DOUBLE_EQ(c.icon_y, 7);
    EXPECT_DOUBLE_EQ(c.title_y, 29);
    EXPECT_EQ(tile_preferred_width(10), 18);
    EXPECT_EQ(tile_preferred_width(52), 52);
}

TEST(BrushModeButton, LabelCentredInTheUpperRow) {
    const LabelPlace p = brush_mode_label_place(120, 40, 14);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 5);
    // A face narrower than its text: the text overhangs both sides alike.
    EXPECT_EQ(brush_mode_label_place(30, 40, 14).x, -5);
}

TEST(MaskThumbnail, HintsKeepTheAspectAtThirtyFourWide) {
    EXPECT_EQ(thumbnail_hints(68, 44).width, 68);
    EXPECT_EQ(thumbnail_hints(68, 44).height, 22);
    EXPECT_DOUBLE_EQ(thumbnail_hints(100, 20).height, 6.8);
    EXPECT_EQ(thumbnail_hints(0, 20).width, 0);
    EXPECT_EQ(thumbnail_hints(0, 20).height, 0);
    EXPECT_EQ(thumbnail_hints(40, 0).width, 0);
}

}  // namespace
}  // namespace vantrel::ui::develop
