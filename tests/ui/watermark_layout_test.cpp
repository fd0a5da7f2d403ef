#include "app/ui/export/watermark_layout.hpp"
#include "app/ui/widgets/dropdown_popup.hpp"
#include "app/ui/widgets/scroll_bar_geometry.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::ui::export_ {
namespace {

struct StackCase {
    const char* name;
    std::vector<double> heights;  // kind choice, text block, graphic row, placement
    // An absent block's y is where it would start, before any spacing.
    std::vector<double> ys;
    double height;
};

class WatermarkStack : public testing::TestWithParam<StackCase> {};

TEST_P(WatermarkStack, AbsentBlocksTakeNoRoom) {
    const auto& c = GetParam();
    const auto s = watermark_stack(c.heights);
    EXPECT_EQ(s.ys, c.ys);
    EXPECT_DOUBLE_EQ(s.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WatermarkStack,
    testing::Values(StackCase{"none is the choice alone", {28, -1, -1, -1}, {0, 28, 28, 28}, 28},
                    StackCase{"text", {28, 250, -1, 300}, {0, 40, 290, 302}, 602},
                    StackCase{"graphic", {28, -1, 52, 300}, {0, 28, 40, 104}, 404},
                    StackCase{"an unknown kind shows the placement alone", {28, -1, -1, 300}, {0, 28, 28, 40}, 340}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(WatermarkTextOptions, RowsEightApart) {
    const auto s = text_options_stack(46);
    EXPECT_EQ(s.ys, (std::vector<double>{0, 42, 80, 116, 152}));
    EXPECT_DOUBLE_EQ(s.height, 34 + 30 + 28 + 28 + 46 + 4 * 8);
}

TEST(WatermarkPlacement, PositionRowIsAtLeastTheGrid) {
    auto s = placement_stack(46, 46, 46, 60);
    EXPECT_EQ(s.ys, (std::vector<double>{0, 56, 112, 168}));
    EXPECT_DOUBLE_EQ(s.height, 168 + 80);
    // A long hint in a narrow block makes the row taller than the grid.
    s = placement_stack(46, 46, 46, 120);
    EXPECT_DOUBLE_EQ(s.height, 168 + 120);
    EXPECT_DOUBLE_EQ(position_row_height(79.5), 80);
}

TEST(WatermarkPairRow, WeightAndColourShareTheWidth) {
    EXPECT_EQ(pair_row(400, 100, 120), (Pair{196, 204, 196}));
    // Too narrow for both: neither goes below its minimum.
    EXPECT_EQ(pair_row(150, 100, 120), (Pair{100, 108, 120}));
}

struct RowCase {
    const char* name;
    double width;
    double column_preferred;
    bool has_button;
    double button_preferred;
    GraphicRow row;
};

class WatermarkGraphicRow : public testing::TestWithParam<RowCase> {};

TEST_P(WatermarkGraphicRow, IconColumnAndButton) {
    const auto& c = GetParam();
    EXPECT_EQ(graphic_row(c.width, c.column_preferred, c.has_button, c.button_preferred), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WatermarkGraphicRow,
    testing::Values(
        // 358 px for the cells: 82 spare, 41 to the column and 41 to the button; the button ends
        // 10 px inside the right edge.
        RowCase{"button shares the spare width", 400, 170, true, 90, {12, 38, 211, 259, 131}},
        RowCase{"without the button the column runs to 10 px from the edge", 400, 170, false, 90, {12, 38, 352, 0, 0}},
        // The column gives way; the button keeps its label's width.
        RowCase{"narrow row squeezes the column", 200, 170, true, 90, {12, 38, 52, 100, 90}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(WatermarkAnchorGrid, CellsAndDots) {
    const std::vector<std::pair<int, CellPlace>> cells{{0, {4, 4}},   {2, {54, 4}},  {4, {29, 29}},
                                                       {5, {54, 29}}, {7, {29, 54}}, {8, {54, 54}}};
    for (const auto& [anchor, place] : cells) EXPECT_EQ(anchor_cell(anchor), place) << anchor;
    // The last cell ends 4 px inside the 80 px grid.
    EXPECT_DOUBLE_EQ(anchor_cell(8).x + anchor_cell_side + 4, anchor_grid_side);
    EXPECT_DOUBLE_EQ(dot_offset(10), 6);
    EXPECT_DOUBLE_EQ(dot_offset(4), 9);
}

// The font list is the shared dropdown list: its height and scroll bar for lists of fonts.
struct FontListCase {
    const char* name;
    int fonts;
    double popup_height;
    double range;
    bool bar;
    double handle;  // checked while the bar shows
};

class WatermarkFontList : public testing::TestWithParam<FontListCase> {};

TEST_P(WatermarkFontList, HeightRangeAndHandle) {
    const auto& c = GetParam();
    std::vector<std::string> fonts;
    for (int i = 0; i < c.fonts; ++i) fonts.push_back("Font " + std::to_string(i));
    const double h = widgets::dropdown_popup_height(fonts);
    EXPECT_DOUBLE_EQ(h, c.popup_height);
    const widgets::ScrollBarGeometry bar{h - 8, widgets::dropdown_content_height(fonts)};
    EXPECT_DOUBLE_EQ(bar.scroll_range(), c.range);
    EXPECT_EQ(bar.shown(), c.bar);
    if (c.bar) { EXPECT_NEAR(bar.handle_length(), c.handle, 1e-9); }
    if (bar.draggable()) {
        // The handle's whole travel scrolls the whole list, and no further either way.
        EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, bar.handle_travel()), -c.range);
        EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, 10 * bar.handle_travel()), -c.range);
        EXPECT_DOUBLE_EQ(*bar.dragged_offset(-c.range, -10 * bar.handle_travel()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, WatermarkFontList,
    testing::Values(FontListCase{"ten fonts fit", 10, 308, 0, false, 0},
                    FontListCase{"eleven fonts scroll", 11, 320, 18, true, 312 * 306 / 330.0},
                    FontListCase{"forty fonts", 40, 320, 888, true, 79.56},
                    FontListCase{"four hundred fonts keep a 24 px handle", 400, 320, 11688, true, 24},
                    FontListCase{"no fonts", 0, 8, 0, false, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(WatermarkFontList, ARangeOfOnePixelShowsNoBar) {
    EXPECT_FALSE((widgets::ScrollBarGeometry{312, 313}.shown()));
    EXPECT_TRUE((widgets::ScrollBarGeometry{312, 313.5}.shown()));
}

}  // namespace
}  // namespace vantrel::ui::export_
