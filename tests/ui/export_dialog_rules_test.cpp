// The export dialog's rules: the exported size of the open photo, the title and summary texts,
// the quality the estimate gets, and the boxes of the panel, its columns and scroll area.
#include "app/ui/export/dialog_layout.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::ui::export_ {
namespace {

// Checks the dialog's pure functions with plain numbers, so no window or GPU is needed. Sizes and
// summary texts run through tables of cases, where a SizeChoice lists whether to resize, whether
// to keep the proportions, then width and height. The layout tests follow the boxes from the
// outside in: the panel in its window, the rows of its two columns, then the preview and the
// scroll area. Many expected values sit at a limit, because results are clamped there instead of
// going negative or overflowing.
constexpr int kIntMax = std::numeric_limits<int>::max();

// A photo size of 0 × 0 stands for a batch, where no single photo gives the proportions. An
// expected {0, 0} then means that the size can't be told.
struct SizeCase {
    const char* name;
    int photo_width, photo_height;
    SizeChoice size;
    PixelSize out;
};

class OutputSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OutputSize, FollowsTheSizeChoice) {
    const auto& c = GetParam();
    EXPECT_EQ(output_size(c.photo_width, c.photo_height, c.size), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputSize,
    ::testing::Values(
        SizeCase{"long_side_2048_of_6000x4000", 6000, 4000, {true, true, 2048, 1365}, {2048, 1365}},
        SizeCase{"long_side_in_the_height_field", 6000, 4000, {true, true, 1365, 2048}, {2048, 1365}},
        SizeCase{"portrait_photo", 4000, 6000, {true, true, 2048, 1365}, {1365, 2048}},
        SizeCase{"long_side_larger_never_enlarges", 6000, 4000, {true, true, 8000, 5333}, {6000, 4000}},
        SizeCase{"long_side_equal_to_the_photo", 6000, 4000, {true, true, 6000, 4000}, {6000, 4000}},
        SizeCase{"exact_size_ignores_proportions", 6000, 4000, {true, false, 1000, 1000}, {1000, 1000}},
        SizeCase{"exact_size_may_enlarge", 600, 400, {true, false, 9000, 100}, {9000, 100}},
        SizeCase{"thin_photo_keeps_one_pixel", 5000, 1, {true, true, 10, 1}, {10, 1}},
        SizeCase{"half_rounds_away_from_zero", 4, 3, {true, true, 2, 1}, {2, 2}},
        SizeCase{"resizing_off_keeps_the_photo", 6000, 4000, {false, true, 10, 10}, {6000, 4000}},
        SizeCase{"batch_without_a_photo_size", 0, 0, {true, true, 2048, 1365}, {0, 0}},
        SizeCase{"batch_with_an_exact_size", 0, 0, {true, false, 800, 600}, {800, 600}},
        SizeCase{"negative_long_side_is_not_a_number", 0, 0, {true, true, -5, -7}, {0, 0}},
        SizeCase{"huge_photo_saturates", kIntMax, kIntMax, {true, true, kIntMax - 1, 1}, {kIntMax - 1, kIntMax - 1}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// Format 0 is JPEG and 1 is PNG, and the other numbers tried read as TIFF. Space 0 is sRGB, the
// others Display P3.
struct TextCase {
    const char* name;
    bool batch;
    int photo_width, photo_height;
    SizeChoice size;
    int format, space;
    const char* summary;
};

class Summary : public ::testing::TestWithParam<TextCase> {};

TEST_P(Summary, NamesSizeFormatAndSpace) {
    const auto& c = GetParam();
    EXPECT_EQ(summary(c.batch, c.photo_width, c.photo_height, c.size, c.format, c.space), c.summary);
}

// The open photo's line shows its size before and after. A batch has no common source size, so it
// names just the long side, the exact size or "Full size".
INSTANTIATE_TEST_SUITE_P(
    Cases, Summary,
    ::testing::Values(
        TextCase{"open_photo_long_side", false, 6000, 4000, {true, true, 2048, 1365}, 0, 0,
                 "6000 × 4000 → 2048 × 1365 px · JPEG · sRGB"},
        TextCase{"open_photo_full_size", false, 6000, 4000, {false, true, 2048, 1365}, 1, 0,
                 "6000 × 4000 → 6000 × 4000 px · PNG · sRGB"},
        TextCase{"open_photo_exact", false, 300, 200, {true, false, 1000, 1000}, 2, 1,
                 "300 × 200 → 1000 × 1000 px · TIFF · Display P3"},
        TextCase{"batch_long_side_is_the_larger_field", true, 0, 0, {true, true, 1365, 2048}, 0, 0,
                 "Long side 2048 px · JPEG · sRGB"},
        TextCase{"batch_full_size", true, 0, 0, {false, false, 1, 1}, 2, 1, "Full size · TIFF · Display P3"},
        TextCase{"batch_exact", true, 0, 0, {true, false, 1920, 1080}, 1, 0, "1920 × 1080 px · PNG · sRGB"},
        TextCase{"format_out_of_range_reads_tiff", true, 0, 0, {false, true, 1, 1}, 7, 0, "Full size · TIFF · sRGB"},
        TextCase{"negative_format_reads_tiff", true, 0, 0, {false, true, 1, 1}, -1, 0, "Full size · TIFF · sRGB"},
        TextCase{"any_other_space_reads_p3", true, 0, 0, {false, true, 1, 1}, 0, 5, "Full size · JPEG · Display P3"}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ExportDialogTexts, TitleCountsTheBatchAndIgnoresTheCountForTheOpenPhoto) {
    EXPECT_EQ(dialog_title(false, 1), "Export");
    EXPECT_EQ(dialog_title(false, 12), "Export");
    EXPECT_EQ(dialog_title(true, 1), "Export 1 photo");
    // Only a count of 1 takes the singular, so 0 reads "photos".
    EXPECT_EQ(dialog_title(true, 0), "Export 0 photos");
    EXPECT_EQ(dialog_title(true, 6000), "Export 6000 photos");
}

TEST(ExportDialogTexts, EstimateQualityTruncatesAndSaturates) {
    EXPECT_EQ(estimate_quality(87.9), 87);
    EXPECT_EQ(estimate_quality(95), 95);
    EXPECT_EQ(estimate_quality(-0.5), 0);
    EXPECT_EQ(estimate_quality(1e12), kIntMax);
    EXPECT_EQ(estimate_quality(std::nan("")), 0);
}

TEST(ExportDialogLayout, PanelIsCentredAndCapped) {
    // The margins leave 1400 - 48 = 1352 by 952, above the caps of 1240 and 860. The rest is split
    // evenly: (1400 - 1240) / 2 = 80 and (1000 - 860) / 2 = 70.
    const auto big = place_panel(1400, 1000);
    EXPECT_DOUBLE_EQ(big.width, 1240);
    EXPECT_DOUBLE_EQ(big.height, 860);
    EXPECT_DOUBLE_EQ(big.x, 80);
    EXPECT_DOUBLE_EQ(big.y, 70);
    EXPECT_DOUBLE_EQ(big.options_width, 360);
    // One pixel between the two columns belongs to neither.
    EXPECT_DOUBLE_EQ(big.left_width, 1240 - 1 - 360);

    // Below the caps the 24 px margins decide: 900 - 48 = 852. The options column takes 0.4 of
    // that, 340.8, as it is under 360.
    const auto small = place_panel(900, 600);
    EXPECT_DOUBLE_EQ(small.width, 852);
    EXPECT_DOUBLE_EQ(small.height, 552);
    EXPECT_DOUBLE_EQ(small.x, 24);
    EXPECT_DOUBLE_EQ(small.y, 24);
    EXPECT_DOUBLE_EQ(small.options_width, 340.8);

    // From a 900 px panel on (948 px available) the options column is at its 360 px.
    EXPECT_DOUBLE_EQ(place_panel(947, 700).options_width, 0.4 * 899);
    EXPECT_DOUBLE_EQ(place_panel(948, 700).options_width, 360);

    // A window smaller than the margins gives an empty panel, never a negative one.
    const auto tiny = place_panel(30, 20);
    EXPECT_DOUBLE_EQ(tiny.width, 0);
    EXPECT_DOUBLE_EQ(tiny.height, 0);
    EXPECT_DOUBLE_EQ(tiny.left_width, 0);
}

TEST(ExportDialogLayout, ColumnsStackTheirRows) {
    // Each of these rows has a least height and grows with its text: 17 px of text leaves the
    // header at 48, while 40 px needs 40 + 18 = 58.
    EXPECT_DOUBLE_EQ(options_header_height(17), 48);
    EXPECT_DOUBLE_EQ(options_header_height(40), 58);
    EXPECT_DOUBLE_EQ(footer_height(15), 67);
    EXPECT_DOUBLE_EQ(footer_height(45), 80);
    EXPECT_DOUBLE_EQ(photos_header_height(20), 36);
    EXPECT_DOUBLE_EQ(photos_header_height(39), 39);

    // The row takes the panel's height unless a column needs more.
    EXPECT_DOUBLE_EQ(content_row_height(860, 39, 48, 67), 860);
    // The options column needs 48 + 67 + 1 = 116, more than the photo column's 39 + 60 = 99. On
    // the next line the photo column wins with 80 + 60 = 140.
    EXPECT_DOUBLE_EQ(content_row_height(50, 39, 48, 67), 116);
    EXPECT_DOUBLE_EQ(content_row_height(50, 80, 48, 67), 140);

    // The area starts 36 below the header, 39 + 36 = 75, and keeps 24 free at the sides and
    // bottom: 879 - 48 = 831 wide and 860 - 75 - 24 = 761 high.
    EXPECT_EQ(piece_area(879, 860, 39), (Box{24, 75, 831, 761}));
    // Too small for that spacing, so width and height stop at 0 while the position stays as
    // computed.
    EXPECT_EQ(piece_area(30, 60, 36), (Box{24, 72, 0, 0}));
    // 860 - 48 - 67 - 1: the same extra pixel that the row height counts.
    EXPECT_DOUBLE_EQ(scroll_area_height(860, 48, 67), 744);
    EXPECT_DOUBLE_EQ(scroll_area_height(100, 48, 67), 0);
}

TEST(ExportDialogLayout, PreviewFitsTheAreaInThePicturesProportions) {
    EXPECT_EQ(preview_box(900, 600, 1500, 1000), (Box{0, 0, 900, 600}));
    // Here the height is the limit: 400 × 1.5 = 600 wide, with (900 - 600) / 2 = 150 on each side.
    EXPECT_EQ(preview_box(900, 400, 1500, 1000), (Box{150, 0, 600, 400}));
    EXPECT_EQ(preview_box(900, 600, 1000, 1500), (Box{250, 0, 400, 600}));
    // No picture: 3 : 2.
    EXPECT_EQ(preview_box(300, 300, 0, 0), (Box{0, 50, 300, 200}));
    // An empty area must give zeros and no NaN, which would compare unequal.
    EXPECT_EQ(preview_box(0, 0, 1500, 1000), (Box{0, 0, 0, 0}));
}

TEST(ExportDialogLayout, ScrollAreaFollowsThePanelsLimits) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(scroll_area_width(360, 200, inf), 360);
    // The limits apply to the content and the padding comes on top: 300 + 32 = 332. Without a
    // maximum the column's 360 is the bound.
    EXPECT_DOUBLE_EQ(scroll_area_width(360, 200, 300), 332);
    // A maximum under the minimum counts as the minimum.
    EXPECT_DOUBLE_EQ(scroll_area_width(360, 250, 100), 282);

    // Heights work the same way with 24 of padding: the content is held between minimum and
    // maximum, then 900 + 24 = 924.
    EXPECT_DOUBLE_EQ(scroll_content_height(900, 0, inf), 924);
    EXPECT_DOUBLE_EQ(scroll_content_height(900, 0, 500), 524);
    // The minimum of 300 beats the maximum of 200. std::clamp has undefined behaviour for such a
    // pair, so the order of the two limits matters.
    EXPECT_DOUBLE_EQ(scroll_content_height(100, 300, 200), 324);
}

}  // namespace
}  // namespace vantrel::ui::export_
