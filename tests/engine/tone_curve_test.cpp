/*
 * Checks tone curves at two levels: evaluate, which gives one curve's value at a point, and
 * bake_table, which turns a master curve and its channel curves into 1024 entries of four floats.
 * The cases cover degenerate point lists, steep and vertical steps, and the order in which master
 * and channel curves combine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ops/tone_curve.hpp"

namespace irisel::ops::tone_curve {
namespace tone_curve_test {

using vantrel_core::edit::CurvePoints;
using vantrel_core::edit::ToneCurve;

CurvePoints points(std::initializer_list<std::array<float, 2>> p) { return CurvePoints{{p.begin(), p.end()}}; }

TEST(ToneCurve, IdentityTableHoldsTheInputs) {
    auto table = bake_table(ToneCurve{});
    ASSERT_EQ(table.size(), 4096u);
    EXPECT_EQ(table[0], 0.0f);
    // Entry 1023 is the last one and stands for exactly 1, so entry i stands for i / 1023, not i /
    // 1024.
    EXPECT_EQ(table[1023 * 4 + 2], 1.0f);
    for (int i = 0; i < 1024; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(table[i * 4 + c], i / 1023.0f, 1e-6f);
        EXPECT_EQ(table[i * 4 + 3], 1.0f);
    }
}

TEST(ToneCurve, EvaluationCases) {
    struct Case {
        const char* what;
        CurvePoints curve;
        float x;
        float expected;
    };
    const Case cases[] = {
        {"no points is the identity", points({}), 0.3f, 0.3f},
        {"one point is a constant", points({{0.2f, 0.6f}}), 0.9f, 0.6f},
        {"flat below the first point", points({{0.2f, 0.1f}, {1, 1}}), 0.05f, 0.1f},
        {"flat above the last point", points({{0, 0}, {0.8f, 0.9f}}), 0.95f, 0.9f},
        {"a straight line stays straight", points({{0, 0}, {1, 1}}), 0.37f, 0.37f},
        {"equal x takes the later point", points({{0, 0}, {0.5f, 0.3f}, {0.5f, 0.7f}, {1, 1}}), 0.5f, 0.7f},
        {"a flat run stays flat", points({{0, 0}, {0.3f, 0.4f}, {0.6f, 0.4f}, {1, 1}}), 0.45f, 0.4f},
    };
    for (const auto& c : cases) EXPECT_NEAR(evaluate(c.curve, c.x), c.expected, 1e-6f) << c.what;
}

TEST(ToneCurve, SteepPointsDoNotOvershoot) {
    // The middle segment rises 0.4 over a width of 0.0001, a slope of about 4000, where a smooth
    // curve could easily swing past its points. The samples below are 0.0001 apart, so they fall
    // on both sides of the step.
    auto curve = points({{0, 0}, {0.5f, 0.5f}, {0.5001f, 0.9f}, {1, 1}});
    float previous = -1.0f;
    for (int i = 0; i <= 10000; ++i) {
        const float v = evaluate(curve, i / 10000.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_GE(v, previous - 1e-6f);
        previous = v;
    }
    // Two points with the same x make a segment of zero width, and dividing by that width would
    // give an infinity or NaN that could spread to the neighbouring segment.
    auto jump = points({{0, 0}, {0.5f, 0.3f}, {0.5f, 0.7f}, {1, 1}});
    EXPECT_TRUE(std::isfinite(evaluate(jump, 0.49f)));
}

TEST(ToneCurve, ChannelCurvesFollowTheMaster) {
    ToneCurve curve;
    curve.master = points({{0, 0.2f}, {1, 1}});
    // The points make the order visible: the master lifts 0 to 0.2 and red then gives 0.5, while
    // red first would give 0 and the master 0.2.
    curve.red = points({{0, 0}, {0.2f, 0.5f}, {1, 1}});
    auto table = bake_table(curve);
    EXPECT_NEAR(table[0], 0.5f, 1e-6f);  // red(master(0)) = red(0.2)
    EXPECT_NEAR(table[1], 0.2f, 1e-6f);
}

}  // namespace tone_curve_test
}  // namespace irisel::ops::tone_curve
