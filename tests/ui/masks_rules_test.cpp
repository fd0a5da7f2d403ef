/*
 * Checks the pure rules behind the masks panel and its brush size field: how a size is shown, how
 * typed text becomes a size, and where the panel sits. Each rule has a table of named cases, one
 * parameterised test that feeds a case to the function, and a PrintTo that makes a failure
 * readable. Showing and typing are inverse rules and share the same scale, so a change to one has
 * to be matched in the other.
 */
#include "app/ui/masks/brush_size_text.hpp"
#include "app/ui/masks/panel_place.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vantrel::ui::masks {

// Stands outside the unnamed namespace because gtest finds PrintTo by argument lookup, in the
// namespace of PanelPlace.
void PrintTo(const PanelPlace& p, std::ostream* out) {
    *out << "{x " << p.x << ", height " << p.height << ", max " << p.max_height << ", tiles " << p.tiles_y
         << ", list " << p.list_y << " + " << p.list_height << "}";
}

namespace {

struct SizeCase {
    const char* name;
    double size;
    // In pixels of the photo; 0 or less means that no photo is known, and the unit and note are
    // then empty.
    double long_side;
    std::string unit, number, note;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class BrushSizeShown : public testing::TestWithParam<SizeCase> {};

TEST_P(BrushSizeShown, InPixelsOnlyWhileTheSideIsKnown) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(brush_size_unit(c.long_side), c.unit);
    EXPECT_EQ(brush_size_number(c.size, c.long_side), c.number);
    EXPECT_EQ(brush_size_note(c.size, c.long_side), c.note);
}

// Size counts thousandths of the long side as a radius, and the number shown is the diameter: 2 ×
// 40 / 1000 × 6000 = 480.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrushSizeShown,
    testing::Values(SizeCase{"no photo shows the raw size", 40, 0, "", "40", ""},
                    SizeCase{"no photo rounds the raw size half away", 2.5, 0, "", "3", ""},
                    SizeCase{"a negative side counts as unknown", 40, -10, "", "40", ""},
                    SizeCase{"6000 px long side shows 40 as 480", 40, 6000, "px", "480", "480 px"},
                    SizeCase{"largest size is half the side", 250, 6000, "px", "3000", "3000 px"},
                    // 2 × 0.002 × 625 = 2.5 px: halves go away from zero.
                    SizeCase{"half a pixel rounds up", 2, 625, "px", "3", "3 px"},
                    SizeCase{"tiny photo can show 0 px", 2, 100, "px", "0", "0 px"}),
    [](const testing::TestParamInfo<SizeCase>& info) { return test_support::case_name(info.index, info.param.name); });

struct TypedCase {
    const char* name;
    const char* text;
    double long_side;
    double size;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class BrushSizeTyped : public testing::TestWithParam<TypedCase> {};

// The way back: 600 / (2 × 6000) × 1000 = 50. Without a photo the number is the size as typed, and
// text that isn't wholly one finite number gives 0.
TEST_P(BrushSizeTyped, ReadsPixelsBackIntoSize) {
    const TypedCase& c = GetParam();
    EXPECT_DOUBLE_EQ(brush_size_from_text(c.text, c.long_side), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrushSizeTyped,
    testing::Values(TypedCase{"600 px on 6000 is 50", "600", 6000, 50}, TypedCase{"300 px on 6000 is 25", "300", 6000, 25},
                    TypedCase{"spaces around are fine", " 300 ", 6000, 25},
                    TypedCase{"no photo takes the number as the size", "77", 0, 77},
                    TypedCase{"decimals are read", "12.5", 0, 12.5}, TypedCase{"junk is 0", "abc", 6000, 0},
                    TypedCase{"trailing junk is 0", "300px", 6000, 0}, TypedCase{"empty is 0", "", 0, 0},
                    TypedCase{"infinity is 0", "inf", 0, 0}),
    [](const testing::TestParamInfo<TypedCase>& info) { return test_support::case_name(info.index, info.param.name); });

struct PlaceCase {
    const char* name;
    PanelInputs in;
    PanelPlace expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class MasksPanelPlace : public testing::TestWithParam<PlaceCase> {};

// The panel is 296 wide: x = 1600 - 324 - 296 = 980. The cap is the view's height less the bottom
// inset less 152: 700 - 100 - 152 = 448. A long list gets the cap less 108, so 340 there, but not
// under 120, even where it then reaches past the panel's own height.
TEST_P(MasksPanelPlace, SitsLeftOfTheDockAndCapsItsHeight) { EXPECT_EQ(panel_place(GetParam().in), GetParam().expected); }

// Header 30, tiles 54: 6 + 30 + 6 + 54 + 6 = 102 without a list; a list adds 6 + its height.
INSTANTIATE_TEST_SUITE_P(
    Cases, MasksPanelPlace,
    testing::Values(PlaceCase{"right edge on the dock", {1600, 900, 324, 0, 54, 0}, {980, 102, 748, 42, 0, 0}},
                    PlaceCase{"no dock uses the view edge", {1600, 900, 0, 0, 54, 0}, {1304, 102, 748, 42, 0, 0}},
                    PlaceCase{"narrow view is not clamped", {200, 900, 0, 0, 54, 0}, {-96, 102, 748, 42, 0, 0}},
                    PlaceCase{"rows take their height", {1600, 900, 324, 0, 54, 74}, {980, 182, 748, 42, 102, 74}},
                    PlaceCase{"700 high view caps at 548", {1600, 700, 324, 0, 54, 900}, {980, 548, 548, 42, 102, 440}},
                    PlaceCase{"bottom inset lowers the cap", {1600, 700, 324, 100, 54, 900}, {980, 448, 448, 42, 102, 340}},
                    PlaceCase{"list keeps 120 when squeezed", {1600, 300, 324, 0, 54, 900}, {980, 148, 148, 42, 102, 120}},
                    PlaceCase{"short list keeps its own height", {1600, 300, 324, 0, 54, 60}, {980, 148, 148, 42, 102, 60}},
                    PlaceCase{"cap below the header still holds", {1600, 200, 324, 0, 54, 0}, {980, 48, 48, 42, 0, 0}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::masks
