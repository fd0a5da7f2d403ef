// The shortcut arithmetic: photo stepping saturates, row moves stay inside the grid (an empty
// grid gives 0), the brush size steps round to hundredths within 2..250 and the hardness stays
// within 0..100.
#include "app/ui/window/shortcut_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vantrel::ui::window {
namespace {

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

TEST(StepTarget, AddsTheStepAndSaturatesAtTheIntRange) {
    EXPECT_EQ(step_target(-1, 1), 0);  // nothing focused: the first photo
    EXPECT_EQ(step_target(0, -1), -1);  // before the first: the handler decides
    EXPECT_EQ(step_target(9, 1), 10);   // one past the last: the handler clamps
    EXPECT_EQ(step_target(int_max, 1), int_max);
    EXPECT_EQ(step_target(int_min, -1), int_min);
    EXPECT_EQ(step_target(int_max - 1, 1), int_max);
}

struct RowCase {
    std::string name;
    int count, focus, columns, delta, target;
};

class MoveRows : public testing::TestWithParam<RowCase> {};

TEST_P(MoveRows, StaysBetweenTheLastPhotoAndTheFirst) {
    const RowCase& c = GetParam();
    EXPECT_EQ(move_rows_target(c.count, c.focus, c.columns, c.delta), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveRows,
    testing::Values(RowCase{"a row down", 20, 3, 5, 1, 8}, RowCase{"a row up", 20, 8, 5, -1, 3},
                    RowCase{"down from the last row goes to the last photo", 20, 17, 5, 1, 19},
                    RowCase{"up from the first row goes to photo 0", 20, 3, 5, -1, 0},
                    RowCase{"nothing focused, down", 20, -1, 5, 1, 4},
                    RowCase{"empty grid down", 0, -1, 5, 1, 0}, RowCase{"empty grid up", 0, -1, 5, -1, 0},
                    RowCase{"no columns yet", 20, 7, 0, 1, 7},
                    RowCase{"beyond the int range saturates", int_max, 0, int_max, int_max, int_max},
                    RowCase{"huge step up gives 0", 20, 5, int_max, -1, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(BrushSize, ScalesRoundsToHundredthsAndStaysWithinLimits) {
    EXPECT_FLOAT_EQ(scaled_brush_size(40.0f, 1.15f), 46.0f);
    EXPECT_FLOAT_EQ(scaled_brush_size(40.0f, 0.8695652f), 34.78f);
    // Smaller then larger comes back to the start (up to the hundredths).
    EXPECT_FLOAT_EQ(scaled_brush_size(scaled_brush_size(40.0f, 0.8695652f), 1.15f), 40.0f);
    EXPECT_FLOAT_EQ(scaled_brush_size(240.0f, 1.15f), 250.0f);
    EXPECT_FLOAT_EQ(scaled_brush_size(2.0f, 0.8695652f), 2.0f);
    EXPECT_FLOAT_EQ(scaled_brush_size(1000.0f, 0.8695652f), 250.0f);
    // Half a hundredth rounds away from zero: 0.125 × 100 = 12.5 → 13.
    EXPECT_FLOAT_EQ(scaled_brush_size(2.5f, 1.25f), 3.13f);
}

TEST(BrushHardness, StepsAndStaysWithin0And100) {
    EXPECT_FLOAT_EQ(stepped_brush_hardness(50.0f, 10.0f), 60.0f);
    EXPECT_FLOAT_EQ(stepped_brush_hardness(50.0f, -10.0f), 40.0f);
    EXPECT_FLOAT_EQ(stepped_brush_hardness(95.0f, 10.0f), 100.0f);
    EXPECT_FLOAT_EQ(stepped_brush_hardness(5.0f, -10.0f), 0.0f);
    EXPECT_FLOAT_EQ(stepped_brush_hardness(100.0f, 10.0f), 100.0f);
}

}  // namespace
}  // namespace vantrel::ui::window
