#include "app/editor/color/hue_rings.hpp"
#include "app/editor/frame/hue_strips.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

namespace vantrel::editor {
namespace {

using image_develop::color_shift::hue_rings;
using image_develop::color_shift::oklab_to_srgb8;

int alpha_at(const QImage& strip, int i) { return strip.pixelColor(i, 0).alpha(); }

TEST(HueRings, TheSelectedRangeStandsOutAndFadesToAQuarter) {
    // Pixel 90 sits at 90.5 + 29 degrees: a range of 60 around it is full within 15 degrees and
    // down to a quarter at 30.
    const auto rings = hue_rings(119.5f, 60, 0);
    ASSERT_EQ(rings.selection.size(), QSize(360, 1));
    ASSERT_EQ(rings.shifted.size(), QSize(360, 1));
    EXPECT_EQ(alpha_at(rings.selection, 90), 255);
    EXPECT_EQ(alpha_at(rings.selection, 90 + 15), 255);
    EXPECT_EQ(alpha_at(rings.selection, 90 - 30), 64);
    EXPECT_EQ(alpha_at(rings.selection, 270), 64);
    const int halfway = alpha_at(rings.selection, 90 + 22);
    EXPECT_GT(halfway, 64);
    EXPECT_LT(halfway, 255);
    // Without a shift every hue stays where it is.
    for (int i = 0; i < 360; i += 45) {
        EXPECT_EQ(rings.shifted.pixelColor(i, 0).rgb(), rings.selection.pixelColor(i, 0).rgb()) << i;
        EXPECT_EQ(rings.shifted.pixelColor(i, 0).alpha(), 255);
    }
}

TEST(HueRings, TheWholeCircleSelectsEveryHueAndTheShiftMovesOnlyTheRange) {
    const auto all = hue_rings(29, 360, 0);
    for (int i = 0; i < 360; ++i) ASSERT_EQ(alpha_at(all.selection, i), 255) << i;

    // A shift of 120 degrees: the centre shows the hue 120 degrees on, a hue far away stays.
    const auto moved = hue_rings(119.5f, 60, 120);
    EXPECT_EQ(moved.shifted.pixelColor(90, 0).rgb(), moved.selection.pixelColor(210, 0).rgb());
    EXPECT_EQ(moved.shifted.pixelColor(270, 0).rgb(), moved.selection.pixelColor(270, 0).rgb());
}

TEST(HueRings, TheStripsGreyIsTheirLightness) {
    const auto grey = oklab_to_srgb8(0, 0);
    EXPECT_EQ(grey[0], 164);
    EXPECT_EQ(grey[1], 164);
    EXPECT_EQ(grey[2], 164);
    // Red's OKLab hue is about 29 degrees: the strip's first pixel is reddish.
    const auto rings = hue_rings(29, 60, 0);
    const QColor first = rings.selection.pixelColor(0, 0);
    EXPECT_GT(first.red(), first.green());
    EXPECT_GT(first.red(), first.blue());
}

class HueStrips : public editor_test::WindowFixture {};

TEST_F(HueStrips, OnlyTheColourShiftsValuesMakeThemAgain) {
    auto& develop = global<ui::globals::DevelopState>();
    auto& editor = *cell->borrow_mut();
    EXPECT_TRUE(frame::push_hue_strips(editor, *window));
    EXPECT_EQ(develop.hue_strip().size(), QSize(360, 1));
    EXPECT_FALSE(frame::push_hue_strips(editor, *window));

    editor.edit.develop.exposure += 1;
    EXPECT_FALSE(frame::push_hue_strips(editor, *window));

    const QImage before = develop.hue_strip();
    editor.edit.develop.hue_center += 0.5f;
    EXPECT_TRUE(frame::push_hue_strips(editor, *window));
    EXPECT_NE(develop.hue_strip(), before);
    editor.edit.develop.hue_shift = 30;
    EXPECT_TRUE(frame::push_hue_strips(editor, *window));
    EXPECT_NE(develop.hue_shift_strip(), develop.hue_strip());
}

}  // namespace
}  // namespace vantrel::editor
