// The export options column's rules: the proportions lock, what a size field reports, which
// pieces exist and how the sections stack.
#include "app/ui/export/panel_layout.hpp"
#include "app/ui/export/size_lock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::ui::export_ {
namespace {

// Exercises the options column's rules as plain functions, from what the user types to where the
// rows end up. The lock and size field tables show how one number is read, rounded and turned into
// the other side; the pieces table shows which optional parts a set of choices brings. The stack
// tests then place rows from a list of heights, in which -1 marks an absent row that takes neither
// height nor gap but keeps its index. Expected positions can be worked out by adding heights and
// gaps.
enum class Act { close_or_open, width, height };

// SizeFields lists whether the lock is closed, then width and height. The aspect is width over
// height, and n is the typed number, used only when a side is edited.
struct LockCase {
    const char* name;
    double aspect;
    SizeFields before;
    Act act;
    int n;
    SizeFields after;
};

class ProportionsLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(ProportionsLock, DerivesTheOtherSide) {
    const auto& c = GetParam();
    // Toggling gets no typed number: closing the lock keeps the width and derives the height from
    // it.
    const auto after = c.act == Act::close_or_open ? toggle_lock(c.before, c.aspect)
                       : c.act == Act::width       ? edit_width(c.before, c.n, c.aspect)
                                                   : edit_height(c.before, c.n, c.aspect);
    EXPECT_EQ(after, c.after);
}

// Inside this namespace the name hides a global nan() function that <cmath> may declare, so the
// tables can use it as a value.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Height is width / aspect and width is height × aspect: 2501 / 1.5 = 1667.3 gives 1667, and 1001
// × 1.5 = 1501.5 gives 1502. An aspect that is zero, negative, infinite or NaN counts as 1, which
// avoids dividing by it. With the lock open, an edit leaves the other side alone. 1000000 / 1e-6 =
// 1e12 exceeds an int and stops at its maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProportionsLock,
    ::testing::Values(
        LockCase{"closing_derives_the_height", 1.5, {false, 3000, 10}, Act::close_or_open, 0, {true, 3000, 2000}},
        LockCase{"opening_changes_no_number", 1.5, {true, 3000, 2000}, Act::close_or_open, 0, {false, 3000, 2000}},
        LockCase{"opening_keeps_a_mismatch", 1.5, {true, 3000, 7}, Act::close_or_open, 0, {false, 3000, 7}},
        LockCase{"width_3000", 1.5, {true, 1, 1}, Act::width, 3000, {true, 3000, 2000}},
        LockCase{"width_2501_rounds_down", 1.5, {true, 1, 1}, Act::width, 2501, {true, 2501, 1667}},
        LockCase{"width_3_half_away_from_zero", 2.0, {true, 1, 1}, Act::width, 3, {true, 3, 2}},
        LockCase{"width_1_never_0", 4.0, {true, 1, 1}, Act::width, 1, {true, 1, 1}},
        LockCase{"height_1001", 1.5, {true, 1, 1}, Act::height, 1001, {true, 1502, 1001}},
        LockCase{"portrait_width", 2.0 / 3.0, {true, 1, 1}, Act::width, 2000, {true, 2000, 3000}},
        LockCase{"open_width_alone", 1.5, {false, 10, 20}, Act::width, 3000, {false, 3000, 20}},
        LockCase{"open_height_alone", 1.5, {false, 10, 20}, Act::height, 3000, {false, 10, 3000}},
        LockCase{"aspect_0_counts_as_1", 0.0, {true, 1, 1}, Act::width, 640, {true, 640, 640}},
        LockCase{"aspect_0_height", 0.0, {true, 1, 1}, Act::height, 480, {true, 480, 480}},
        LockCase{"aspect_negative", -2.0, {true, 1, 1}, Act::width, 640, {true, 640, 640}},
        LockCase{"aspect_nan", nan, {true, 1, 1}, Act::height, 480, {true, 480, 480}},
        LockCase{"aspect_infinite", inf, {true, 1, 1}, Act::width, 640, {true, 640, 640}},
        LockCase{"aspect_0_closing", 0.0, {false, 900, 5}, Act::close_or_open, 0, {true, 900, 900}},
        LockCase{"huge_side_saturates", 1e-6, {true, 1, 1}, Act::width, 1000000,
                 {true, 1000000, std::numeric_limits<int>::max()}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits must be applied before the conversion to int, since a double out of range has no
// defined result there. NaN fails every ordered comparison, so it needs a path of its own to reach
// 1.
TEST(DerivedSide, RoundsHalfAwayFromZeroAndStaysWithinOneToTheLargestInt) {
    EXPECT_EQ(derived_side(1.5), 2);
    EXPECT_EQ(derived_side(1.49), 1);
    EXPECT_EQ(derived_side(0.2), 1);
    EXPECT_EQ(derived_side(-7), 1);
    EXPECT_EQ(derived_side(nan), 1);
    EXPECT_EQ(derived_side(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(derived_side(3e9), std::numeric_limits<int>::max());
}

// nullopt means that the field reports nothing.
struct TypedCase {
    const char* name;
    const char* text;
    std::optional<int> reported;
};

class TypedSize : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedSize, ReportsOnlyNumbersOfAtLeastOne) {
    EXPECT_EQ(typed_size(GetParam().text), GetParam().reported);
}

// The whole text must be a number, apart from blanks around it, so "12px" is refused and not cut
// to 12. The test for at least 1 comes before rounding: 0.6 would round to 1 but is refused. "inf"
// is refused as well, while the finite 1e12 saturates.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedSize,
    ::testing::Values(TypedCase{"whole", "2048", 2048}, TypedCase{"fraction_rounds", "12.5", 13},
                      TypedCase{"one", "1", 1}, TypedCase{"blank_around", " 640 ", 640},
                      TypedCase{"zero", "0", std::nullopt}, TypedCase{"below_one", "0.6", std::nullopt},
                      TypedCase{"empty", "", std::nullopt}, TypedCase{"negative", "-3", std::nullopt},
                      TypedCase{"letters", "abc", std::nullopt}, TypedCase{"trailing_letters", "12px", std::nullopt},
                      TypedCase{"infinite", "inf", std::nullopt}, TypedCase{"not_a_number", "nan", std::nullopt},
                      TypedCase{"too_large_saturates", "1e12", std::numeric_limits<int>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

struct PiecesCase {
    const char* name;
    int format;
    bool custom;
    int scope;
    bool batch;
    Pieces pieces;
};

class PiecesTable : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(PiecesTable, ExistOnlyWhileTheirConditionHolds) {
    const auto& c = GetParam();
    EXPECT_EQ(pieces_of(c.format, c.custom, c.scope, c.batch), c.pieces);
}

// The flags follow the order of the fields in Pieces. The first goes with format 0, and an unknown
// format such as -1 doesn't bring it. Scope 2 drops the fifth, but the unknown scope 7 keeps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PiecesTable,
    ::testing::Values(
        PiecesCase{"jpeg_full_all_one", 0, false, 0, false, {true, false, false, true, true, false}},
        PiecesCase{"png_custom_copyright_batch", 1, true, 1, true, {false, true, true, false, true, true}},
        PiecesCase{"tiff_full_none", 2, false, 2, false, {false, false, false, false, false, false}},
        PiecesCase{"unknown_values", -1, false, 7, false, {false, false, false, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetadataDescription, ThreeTexts) {
    EXPECT_EQ(metadata_description(0), "Camera, lens, settings, dates, artist, copyright.");
    EXPECT_EQ(metadata_description(1), "Artist and copyright only.");
    // Numbers other than 0 and 1 share the last text, so an unknown scope still gets a
    // description.
    for (int scope : {2, -1, 3}) EXPECT_EQ(metadata_description(scope), "Nothing about the photo.");
}

TEST(OptionLabelHeight, ADescriptionAddsThreeAndItsHeight) {
    EXPECT_EQ(option_label_height(15, 14, false), 15);
    // 15 + 3 + 14 = 32. The flag decides, not the height: the line above passes 14 as well and it
    // isn't counted.
    EXPECT_EQ(option_label_height(15, 14, true), 32);
}

// Heights of the real rows: head 14, a choice row of a one-line label (15 + 8 + 28 = 51), the
// quality slider 40.
TEST(SectionStack, TheQualityRowMovesTheRowsBelowByItsHeightPlus14) {
    // The quality row is absent here but keeps index 2, so the last row is index 3 in both lists.
    const std::vector<double> without{14, 51, -1, 51};
    const std::vector<double> with{14, 51, 40, 51};
    const auto a = section_stack(without);
    const auto b = section_stack(with);
    EXPECT_EQ(a.ys[0], 14);
    EXPECT_EQ(a.ys[1], 42);
    // 42 + 51 + 14 = 107: the absent row adds no gap of its own. In the other list the quality row
    // takes 107 and pushes this one to 107 + 40 + 14 = 161.
    EXPECT_EQ(a.ys[3], 107);
    // Top padding, head, gap, first choice row, gap, second choice row and 6 at the bottom: 164.
    EXPECT_EQ(a.height, 14 + 14 + 14 + 51 + 14 + 51 + 6);
    EXPECT_EQ(b.ys, (std::vector<double>{14, 42, 107, 161}));
    EXPECT_EQ(b.height - a.height, 40 + 14);
    EXPECT_EQ(b.ys[3] - a.ys[3], 40 + 14);
}

TEST(PanelStack, FileNamesFollowMetadataFourBelow) {
    // Four sections have three gaps of 4, 660 in all. With the fifth present it starts at 664 and
    // the total is 784.
    const auto one = panel_stack(std::vector<double>{200, 150, 48, 250, -1});
    EXPECT_EQ(one.height, 200 + 150 + 48 + 250 + 3 * 4);
    const auto several = panel_stack(std::vector<double>{200, 150, 48, 250, 120});
    EXPECT_EQ(several.ys[4], one.height + 4);
    EXPECT_EQ(several.height, one.height + 4 + 120);
}

TEST(RowStack, ControlSitsEightBelowTheLabel) {
    const auto row = row_stack(std::vector<double>{32, 28});
    EXPECT_EQ(row.ys, (std::vector<double>{0, 40}));
    EXPECT_EQ(row.height, 68);
    // A missing second row takes its gap of 8 with it, so the height is the first row's alone.
    const auto size_block = row_stack(std::vector<double>{28, -1});
    EXPECT_EQ(size_block.height, 28);
}

}  // namespace
}  // namespace vantrel::ui::export_
