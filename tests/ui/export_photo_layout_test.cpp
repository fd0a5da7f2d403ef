// The export dialog's photo pictures: the grid and its scroll bar, the tiles' and the single
// photo's previews in the written image's shape, the watermark over a preview and where a click
// puts it, and what the size fields read and derive.
#include "app/ui/export/photo_layout.hpp"
#include "app/ui/export/size_lock.hpp"
#include "app/ui/widgets/scroll_bar_geometry.hpp"
#include "engine/overlay/placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vantrel::ui::export_ {
namespace {

// Follows the dialog's pictures from the grid to the watermark, using only geometry functions. A
// grid width gives columns and cells, the chosen size gives a picture ratio, and that ratio gives
// a centred preview. The watermark is placed in the preview and compared with the engine's own
// placement for the written image, so the two formulas have to change together. A click on a
// preview is turned back into one of the same nine anchors, numbered row by row from 0 at the top
// left. The remaining cases cover reading size fields with either decimal separator and comparing
// their text with a value.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr int largest_int = std::numeric_limits<int>::max();

// Widths are chosen on both sides of the point where another column fits.
struct GridCase {
    const char* name;
    double width;
    int columns;
    double cell_width;
};

class PhotoGridColumns : public ::testing::TestWithParam<GridCase> {};

TEST_P(PhotoGridColumns, AsManyAsFitAt172WithGapsOf14) {
    const auto& c = GetParam();
    const auto grid = photo_grid(c.width, 0);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_NEAR(grid.cell_width, c.cell_width, 0.005);
}

// n columns need 172n + 14(n - 1), so two start at 358 and three at 544. Spare width goes to the
// cells: (600 - 2 × 14) / 3 = 190.67. At least one column remains, even at width 0, so the cell
// width never divides by zero.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoGridColumns,
                         ::testing::Values(GridCase{"w357_one_column", 357, 1, 357}, GridCase{"w358_two", 358, 2, 172},
                                           GridCase{"w544_three", 544, 3, 172}, GridCase{"w600_three", 600, 3, 190.67},
                                           GridCase{"w0_still_one", 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhotoGrid, FivePhotosInTwoColumnsAndTheirScrollBar) {
    // Five photos in two columns fill three rows. Each row takes 194 + 14 = 208, so the content is
    // 3 × 208 = 624 high.
    const auto grid = photo_grid(358, 5);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_DOUBLE_EQ(grid.content_height, 624);  // the gap after the last row counts too
    // Index 4 is row 2, column 0, at y = 2 × 208 = 416. Index 3 is row 1, column 1, at x = 172 +
    // 14 = 186.
    EXPECT_EQ(grid_cell(grid, 4), (Rect{0, 416, 172, 194}));
    EXPECT_EQ(grid_cell(grid, 3), (Rect{186, 208, 172, 194}));
    EXPECT_EQ(photo_grid(358, 0).content_height, 0);

    // The list's overlay scroll bar at H = 400.
    const widgets::ScrollBarGeometry bar{400, grid.content_height};
    // The numbers fit a track of 394, 6 less than the view: 394 × 400 / 624 = 252.56 for the
    // handle, which leaves 141.44 to travel.
    EXPECT_NEAR(bar.handle_length(), 252.56, 0.005);
    EXPECT_NEAR(bar.handle_travel(), 141.44, 0.005);
    // Offsets are zero or negative. The end of the list is at 400 - 624 = -224, where the handle
    // has moved its full travel.
    EXPECT_NEAR(bar.handle_offset(-224), 141.44, 0.005);
    // Dragging the thumb its whole travel scrolls the whole range, and no further.
    EXPECT_NEAR(*bar.dragged_offset(0, bar.handle_travel()), -224, 1e-9);
    EXPECT_NEAR(*bar.dragged_offset(0, 1000), -224, 1e-9);
}

// The field photo is the picture's own width over height, the fallback when the typed size doesn't
// set the shape.
struct RatioCase {
    const char* name;
    bool exact;
    bool keep;
    int width;
    int height;
    float photo;
    float ratio;
};

class FitRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(FitRatio, OnlyAnExactSizeWithOpenProportionsReplacesThePhotosShape) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(fit_ratio(c.exact, c.keep, c.width, c.height, c.photo), c.ratio);
}

// Only the unlocked exact size uses the fields: 1000 / 250 = 4. A height of 0 is raised to 1
// before the division, so 640 / 0 gives 640 and not infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRatio,
    ::testing::Values(RatioCase{"exact_unlocked", true, false, 1000, 250, 1.5f, 4.0f},
                      RatioCase{"exact_locked", true, true, 1000, 250, 1.5f, 1.5f},
                      RatioCase{"full_size", false, false, 1000, 250, 0.5f, 0.5f},
                      RatioCase{"height_0_counts_as_1", true, false, 640, 0, 1.5f, 640.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureRatio, NoPictureIsThreeToTwo) {
    EXPECT_DOUBLE_EQ(picture_ratio(0, 0), 1.5);
    // Portrait ratios stay below 1: the value is width over height, not long side over short.
    EXPECT_DOUBLE_EQ(picture_ratio(200, 300), 2.0 / 3.0);
}

struct TileCase {
    const char* name;
    double ratio;
    Rect preview;
};

class TilePreview : public ::testing::TestWithParam<TileCase> {};

TEST_P(TilePreview, CentredInThePictureArea) {
    const auto r = tile_preview(172, GetParam().ratio);
    const auto& e = GetParam().preview;
    EXPECT_NEAR(r.x, e.x, 0.01);
    EXPECT_NEAR(r.y, e.y, 0.01);
    EXPECT_NEAR(r.width, e.width, 0.01);
    EXPECT_NEAR(r.height, e.height, 0.01);
}

// A 172 px cell keeps 8 px free around a picture area of 156 × 156. At 2 : 3 the preview is 104
// wide, at x = 8 + (156 - 104) / 2 = 34. At 4 : 1 it is 39 high, at y = 8 + (156 - 39) / 2 = 66.5.
INSTANTIATE_TEST_SUITE_P(Cases, TilePreview,
                         ::testing::Values(TileCase{"square", 1.0, {8, 8, 156, 156}},
                                           TileCase{"portrait_2_3", 2.0 / 3.0, {34, 8, 104, 156}},
                                           TileCase{"exact_4_to_1", 4.0, {8, 66.5, 156, 39}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhotoPreview, AsLargeAsFitsAndCentred) {
    EXPECT_EQ(photo_preview(600, 400, 1.5), (Rect{0, 0, 600, 400}));
    // The height is the limit: 400 × 2 / 3 = 266.67 wide, with (600 - 266.67) / 2 = 166.67 to the
    // left.
    const auto portrait = photo_preview(600, 400, 2.0 / 3.0);
    EXPECT_NEAR(portrait.x, 166.67, 0.005);
    EXPECT_NEAR(portrait.width, 266.67, 0.005);
    EXPECT_NEAR(portrait.y, 0, 1e-9);
    EXPECT_NEAR(portrait.height, 400, 1e-9);
    // A height-bound width that is no number leaves the area's width.
    EXPECT_DOUBLE_EQ(photo_preview(600, not_a_number, 1.5).width, 600);
}

// A place lists the preview's width and height, size and inset in percent of the short side,
// aspect (width over height), whether the text is vertical, and the anchor.
struct OverlayCase {
    const char* name;
    WatermarkPlace place;
    Rect overlay;
};

class WatermarkOverlayTable : public ::testing::TestWithParam<OverlayCase> {};

// Size sets the height, or the width of vertical text, and the aspect sets the other side. At
// aspect 4 the box is 160 × 40, and anchor 8 puts it at 600 - 20 - 160 = 420, 400 - 20 - 40 = 340.
// If it doesn't fit between the insets, both sides shrink together: at aspect 20 it would be 800
// wide, so it becomes 560 × 28.
TEST_P(WatermarkOverlayTable, SizeFitAndAnchor) {
    const auto r = watermark_overlay(GetParam().place);
    const auto& e = GetParam().overlay;
    // Size and inset are the export's 32-bit fractions.
    EXPECT_NEAR(r.x, e.x, 1e-4);
    EXPECT_NEAR(r.y, e.y, 1e-4);
    EXPECT_NEAR(r.width, e.width, 1e-4);
    EXPECT_NEAR(r.height, e.height, 1e-4);
}

// A 600 × 400 preview: short side 400, so 10 % is 40 px and an inset of 5 % is 20 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatermarkOverlayTable,
    ::testing::Values(
        OverlayCase{"text_height_is_the_size", {600, 400, 10, 5, 4, false, 8}, {420, 340, 160, 40}},
        OverlayCase{"graphic_height_is_the_size", {600, 400, 10, 5, 2, false, 0}, {20, 20, 80, 40}},
        OverlayCase{"vertical_text_width_is_the_size", {600, 400, 10, 5, 0.25, true, 8}, {540, 220, 40, 160}},
        OverlayCase{"too_tall_vertical_shrinks_between_the_insets", {600, 400, 10, 5, 0.05, true, 5}, {562, 20, 18, 360}},
        OverlayCase{"centre_ignores_the_inset", {600, 400, 10, 15, 4, false, 4}, {220, 180, 160, 40}},
        OverlayCase{"too_wide_shrinks_between_the_insets", {600, 400, 10, 5, 20, false, 3}, {20, 186, 560, 28}},
        OverlayCase{"aspect_0_counts_as_a_thousandth", {600, 400, 10, 0, 0, false, 2}, {599.96, 0, 0.04, 40}},
        OverlayCase{"never_enlarged", {600, 400, 1, 0, 1, false, 6}, {0, 396, 4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// A preview has the written image's shape: its watermark, scaled to the image, is the box the
// export draws, for every kind and anchor.
TEST(WatermarkOverlay, ScaledToTheImageItIsTheBoxTheExportDraws) {
    struct Kind {
        const char* name;
        double aspect;
        bool vertical;
        double size, inset;
    };
    // The large graphic covers shrinking: 60 % of 800 is 480 high and 1440 wide, more than the
    // 1200 - 2 × 24 = 1152 between the insets.
    const Kind kinds[] = {{"text", 5.2, false, 5, 3},
                          {"vertical_text", 1 / 8.4, true, 5, 3},
                          {"graphic_400x120", 400.0 / 120, false, 14.5, 3},
                          {"large_graphic", 3, false, 60, 3}};
    for (const auto& k : kinds)
        for (int anchor = 0; anchor < 9; ++anchor) {
            SCOPED_TRACE(testing::Message() << k.name << " anchor " << anchor);
            // The engine takes fractions in 32-bit floats where the preview takes percent, hence
            // the division by 100 and the casts.
            const irisel::overlay::Placement placement{static_cast<float>(k.size / 100),
                                                       static_cast<float>(k.inset / 100), 1.0f,
                                                       static_cast<std::uint32_t>(anchor)};
            const auto written = irisel::overlay::place(1200, 800, k.aspect, k.vertical, placement);
            // The single photo's preview of 660 × 440 and a tile's of 156 × 104.
            for (const double scale : {660.0 / 1200, 156.0 / 1200}) {
                // Both sides are scaled alike, so the preview keeps the image's 3 : 2. Size and
                // inset stay unscaled because they are percentages of the short side.
                const auto r = watermark_overlay({1200 * scale, 800 * scale, k.size, k.inset, k.aspect, k.vertical, anchor});
                // Dividing by the scale goes back to image pixels, so the tolerance is one pixel
                // of the image, which is only 0.13 px in the tile.
                EXPECT_NEAR(r.x / scale, written.x, 1);
                EXPECT_NEAR(r.y / scale, written.y, 1);
                EXPECT_NEAR(r.width / scale, written.width, 1);
                EXPECT_NEAR(r.height / scale, written.height, 1);
            }
        }
}

struct ClickCase {
    const char* name;
    double x;
    double y;
    int anchor;
};

class AnchorAt : public ::testing::TestWithParam<ClickCase> {};

TEST_P(AnchorAt, ThirdsRowByRowEdgesClamped) {
    EXPECT_EQ(anchor_at(GetParam().x, GetParam().y, 600, 400), GetParam().anchor);
}

// The anchor is row × 3 + column, each from the third that was hit: (10, 390) is column 0, row 2,
// so 6. A click exactly on the right edge would give column 3, so it is held at 2. Points outside
// go to the nearest third.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorAt,
                         ::testing::Values(ClickCase{"top_left", 0, 0, 0}, ClickCase{"lower_left_third", 10, 390, 6},
                                           ClickCase{"centre", 300, 200, 4}, ClickCase{"right_edge", 600, 10, 2},
                                           ClickCase{"bottom_right_edge", 600, 400, 8},
                                           ClickCase{"outside_clamps", -5, 900, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The field point is the decimal separator of the locale the text is read in.
struct ReadCase {
    const char* name;
    const char* text;
    char point;
    std::optional<int> reported;
};

class TypedSizeInLocales : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TypedSizeInLocales, ReadsTheLocalesSeparator) {
    EXPECT_EQ(typed_size(GetParam().text, GetParam().point), GetParam().reported);
}

// A separator from the other locale makes the whole text invalid. Reading "12,5" as 12 would
// silently change the size while the user types.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedSizeInLocales,
    ::testing::Values(ReadCase{"leading_zeros", "0012", '.', 12}, ReadCase{"zero", "0", '.', std::nullopt},
                      ReadCase{"empty", "", ',', std::nullopt}, ReadCase{"comma_locale", "12,5", ',', 13},
                      ReadCase{"point_in_a_comma_locale", "12.5", ',', std::nullopt},
                      ReadCase{"comma_in_a_point_locale", "12,5", '.', std::nullopt},
                      ReadCase{"beyond_int", "99999999999", '.', largest_int},
                      ReadCase{"just_int_max", "2147483647", '.', largest_int}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextShows, AnEchoLeavesTheTypedTextAlone) {
    // The texts are compared by the number they read as, so the leading zeros needn't be rewritten
    // when the value 12 comes back.
    EXPECT_TRUE(text_shows("0012", 12));
    EXPECT_FALSE(text_shows("12", 13));
    // A text that is no number reads as 0: only a value of 0 leaves it.
    EXPECT_TRUE(text_shows("", 0));
    EXPECT_FALSE(text_shows("", 5));
    // With a comma as the separator, "12,0" reads as 12 and so shows that value already.
    EXPECT_TRUE(text_shows("12,0", 12, ','));
}

TEST(DerivedSide, StaysInDoublePrecision) {
    // Single precision would turn 16777217 into 16777216.
    EXPECT_EQ(derived_side(16777217.0), 16777217);
    // The height comes from 1 / 1.5, and the lock is closed, so the old height is replaced.
    EXPECT_EQ(edit_width({true, 1, 1}, 1, 1.5).height, 1);  // 0.67 rounds up to 1
}

}  // namespace
}  // namespace vantrel::ui::export_
