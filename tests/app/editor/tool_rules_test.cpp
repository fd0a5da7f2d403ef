// The crop and spot tools' rules on an editor without a photo: straighten drags, spot hits,
// adding, sizing, moving, the spot limit, the settings steps and deleting rows.
#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

namespace editor = vantrel::editor;
namespace heal = vantrel::editor::heal;
using vantrel_core::edit::HealSpot;

struct DragCase {
    const char* name;
    float start_angle, angle, start_straighten, expected;
};

class StraightenDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(StraightenDrag, AngleDifferenceReducedRoundedAndClamped) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(editor::crop::dragged_straighten(c.start_angle, c.angle, c.start_straighten), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StraightenDrag,
                         ::testing::Values(DragCase{"ten", 0, 10, 0, 10}, DragCase{"full_turn_and_ten", 0, 370, 0, 10},
                                           DragCase{"across_the_seam", 175, -175, 0, 10},
                                           DragCase{"rounded_to_a_tenth", 0, 3.14159f, 0, 3.1f},
                                           DragCase{"added_to_the_start", 0, -5, 2, -3},
                                           DragCase{"clamped", 0, 90, 0, 45}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The editor with the spot tool open; no photo, so distances are in plain fractions.
editor::Editor spot_tool() {
    editor::Editor e;
    heal::open_tool(e);
    return e;
}

heal::SourceFinder beside() {
    return [](heal::Fraction c, float r) { return heal::Fraction{c[0] + 2 * r, c[1]}; };
}

TEST(Spots, TheTwentyFifthIsAcceptedTheTwentySixthRefused) {
    auto e = spot_tool();
    for (int i = 0; i < 25; ++i) {
        const float x = 0.02f + 0.038f * static_cast<float>(i);
        ASSERT_EQ(heal::press(e, {x, 0.9f}, 0, 0, {0, 0.5f, 50, 100}, beside()), heal::Press::Added) << i;
        heal::release(e, beside());
    }
    const auto before = e.edit.spots;
    EXPECT_EQ(heal::press(e, {0.5f, 0.2f}, 0, 0, {}, beside()), heal::Press::Full);
    EXPECT_EQ(e.edit.spots, before);
    EXPECT_FALSE(e.selected_spot);
}

TEST(Spots, ANewerBodyBeatsAnOlderSource) {
    std::vector<HealSpot> spots(2);
    spots[0].center = {0.1f, 0.1f}, spots[0].source = {0.5f, 0.5f}, spots[0].radius = 0.05f;
    spots[1].center = {0.52f, 0.5f}, spots[1].source = {0.9f, 0.9f}, spots[1].radius = 0.05f;
    const auto hit = heal::hit_at(spots, {0.51f, 0.5f}, 3000, 2000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1u);
    EXPECT_EQ(hit->part, heal::kBody);
    const auto source = heal::hit_at(spots, {0.46f, 0.5f}, 3000, 2000);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->index, 0u);
    EXPECT_EQ(source->part, heal::kSource);
    EXPECT_FALSE(heal::hit_at(spots, {0.3f, 0.8f}, 3000, 2000));
}

TEST(Spots, AClickKeepsTheToolSizeADragSizesTheSpot) {
    auto e = spot_tool();
    ASSERT_EQ(heal::press(e, {0.5f, 0.5f}, 100, 100, {0, 2, 50, 100}, beside()), heal::Press::Added);
    EXPECT_FALSE(heal::move(e, {0.6f, 0.5f}, 103, 100));  // under 4 view units
    EXPECT_FALSE(heal::release(e, beside()));
    EXPECT_FLOAT_EQ(e.edit.spots[0].radius, 0.02f);
    EXPECT_FLOAT_EQ(e.edit.spots[0].source[0], 0.54f);

    ASSERT_EQ(heal::press(e, {0.2f, 0.2f}, 10, 10, {0, 2, 50, 100}, beside()), heal::Press::Added);
    EXPECT_TRUE(heal::move(e, {0.25f, 0.2f}, 14, 10));
    const auto size = heal::release(e, beside());
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(*size, 5.0f);
    EXPECT_NEAR(e.edit.spots[1].radius, 0.05f, 1e-6);
    // The source is found again for the final radius.
    EXPECT_NEAR(e.edit.spots[1].source[0], 0.3f, 1e-6);
}

TEST(Spots, ABodyDraggedPastTheEdgeStaysOnThePhoto) {
    auto e = spot_tool();
    heal::press(e, {0.5f, 0.5f}, 0, 0, {}, beside());
    heal::release(e, beside());
    ASSERT_EQ(heal::press(e, {0.505f, 0.5f}, 0, 0, {}, beside()), heal::Press::Picked);
    EXPECT_TRUE(heal::move(e, {1.7f, -0.4f}, 50, 50));
    EXPECT_EQ(e.edit.spots[0].center, (vantrel_core::edit::Pair{1.0f, 0.0f}));
}

struct StepCase {
    const char* name;
    float value, step, expected;
    bool feather;
};

class SettingSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SettingSteps, StayInTheirRanges) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(c.feather ? heal::stepped_feather(c.value, c.step) : heal::scaled_size(c.value, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingSteps,
                         ::testing::Values(StepCase{"size_up_to_ten", 1, 100, 10, false},
                                           StepCase{"size_down_to_a_fifth", 1, 0.001f, 0.2f, false},
                                           StepCase{"size_doubled", 2, 2, 4, false},
                                           StepCase{"feather_up_to_100", 95, 10, 100, true},
                                           StepCase{"feather_down_to_0", 5, -10, 0, true}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(Spots, ScalingTheSizeResizesTheSelectedSpot) {
    auto e = spot_tool();
    heal::press(e, {0.5f, 0.5f}, 0, 0, {0, 1, 50, 100}, beside());
    heal::release(e, beside());
    ASSERT_TRUE(heal::apply_settings(e, {0, heal::scaled_size(1, 2), 50, 100}));
    EXPECT_FLOAT_EQ(e.edit.spots[0].radius, 0.02f);
}

TEST(Spots, DeletingARowBeforeTheSelectionKeepsTheSameSpot) {
    auto e = spot_tool();
    for (float x : {0.1f, 0.4f, 0.7f}) {
        heal::press(e, {x, 0.5f}, 0, 0, {}, beside());
        heal::release(e, beside());
    }
    heal::select_row(e, 2);
    heal::delete_row(e, 0);
    ASSERT_EQ(e.selected_spot, 1u);
    EXPECT_FLOAT_EQ(e.edit.spots[1].center[0], 0.7f);
    heal::delete_row(e, 7);  // out of range: nothing removed
    EXPECT_EQ(e.edit.spots.size(), 2u);
    heal::delete_row(e, 1);
    EXPECT_FALSE(e.selected_spot);
    heal::clear(e);
    EXPECT_TRUE(e.edit.spots.empty());
}

}  // namespace
