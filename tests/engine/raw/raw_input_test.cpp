/*
 * Checks the sensor description itself, without developing anything: which inputs validate refuses
 * and with what reason, the colour matrix and white balance derived from it, the orientation maps,
 * and the lookups of level and pattern colour. Tests begin with a small valid grey sensor and
 * change one thing at a time, so a failure points at that change. The expected numbers follow from
 * the fixture's black 512, white 16383 and multipliers 2, 1 and 1.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "raw_fixtures.hpp"

namespace irisel::raw {
namespace raw_input_test {

using testing::make_input;

// All samples are 2000, which lies between black and white. Linear input gets three of them per
// pixel, so its buffer holds 288 values where the mosaics hold 96.
RawInput grey(SensorLayout layout = SensorLayout::Bayer) {
    return make_input(layout, 12, 8, [](auto, auto, int) { return 2000; });
}

TEST(RawInputTest, ValidationFailuresInOrder) {
    const std::string count = "sample count does not match the sensor size";
    const std::string rect = "crop or valid area outside the sensor";
    const std::string cfa = "CFA pattern must contain red, green and blue (0, 1, 2) only";
    const std::string levels = "white level must be above the black levels";
    const std::string wb = "white balance multipliers must be positive";
    // An empty reason marks a case that must pass.
    struct Case {
        const char* name;
        std::function<void(RawInput&)> change;
        std::string reason;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The rectangle cases sit right at the limit: 0 + 13 is one more than the width of 12, 12 + 1
    // starts just past the last column, and 4 + 5 = 9 passes the height of 8. The case with three
    // samples per pixel keeps its 96 values where 288 are needed.
    const std::vector<Case> cases{
        {"ok", [](RawInput&) {}, ""},
        {"crop equal to sensor", [](RawInput& in) { in.crop = {0, 0, 12, 8}; }, ""},
        {"short samples", [](RawInput& in) { in.samples.pop_back(); }, count},
        {"linear needs three", [](RawInput& in) { in.layout = SensorLayout::Linear; }, count},
        // 2^16 × 2^16 wraps to 0 in 32 bits; an empty buffer must still fail.
        {"wrapping product", [](RawInput& in) { in.width = 65536, in.height = 65536, in.samples.clear(); }, count},
        {"crop one wider", [](RawInput& in) { in.crop = {0, 0, 13, 8}; }, rect},
        {"crop width 0", [](RawInput& in) { in.crop = {0, 0, 0, 8}; }, rect},
        {"crop x at edge", [](RawInput& in) { in.crop = {12, 0, 1, 8}; }, rect},
        {"valid area below", [](RawInput& in) { in.valid_area = {0, 4, 12, 5}; }, rect},
        {"no blue", [](RawInput& in) { in.cfa = testing::bayer(0, 1, 1, 0); }, cfa},
        {"xtrans 3", [](RawInput& in) { in.layout = SensorLayout::XTrans, in.cfa = testing::kXTrans, in.cfa[17] = 3; }, cfa},
        {"white equals black", [](RawInput& in) { in.white = 512; }, levels},
        {"wb zero", [](RawInput& in) { in.wb[1] = 0; }, wb},
        {"wb negative", [](RawInput& in) { in.wb[0] = -1; }, wb},
        {"wb inf", [inf](RawInput& in) { in.wb[2] = inf; }, wb},
        {"wb nan", [](RawInput& in) { in.wb[2] = std::nanf(""); }, wb},
        {"orientation 8", [](RawInput& in) { in.orientation = 8; }, "orientation must be between 0 and 7"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh input, so the changes never add up and a refusal has a
        // single cause.
        RawInput in = grey();
        c.change(in);
        auto r = in.validate();
        if (c.reason.empty()) {
            EXPECT_TRUE(r.has_value()) << c.name;
        } else {
            ASSERT_FALSE(r.has_value()) << c.name;
            EXPECT_EQ(r.error().kind(), RawError::Kind::InvalidFrame) << c.name;
            EXPECT_EQ(r.error().reason(), c.reason) << c.name;
        }
    }
    EXPECT_TRUE(grey(SensorLayout::XTrans).validate().has_value());
    RawInput linear = grey(SensorLayout::Linear);
    linear.cfa = {};  // no pattern check
    EXPECT_TRUE(linear.validate().has_value());
}

TEST(RawInputTest, RgbCamFromAMatrixThatUndoesRec709IsIdentity) {
    // The fixture's matrix takes XYZ to linear Rec.709, so this camera's own colours already are
    // Rec.709 and the conversion has nothing left to do. The tolerance covers the rounded digits
    // of the constants.
    auto m = grey().rgb_cam();
    ASSERT_TRUE(m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR((*m)[i][j], i == j ? 1.0f : 0.0f, 2e-4f);
}

TEST(RawInputTest, DegenerateColourMatricesGiveNothing) {
    RawInput zero_row = grey();
    zero_row.color_matrix[1] = {0, 0, 0};
    EXPECT_FALSE(zero_row.rgb_cam());
    RawInput singular = grey();
    // The second row is twice the first, so the determinant is zero although no row is. The white
    // balance must come back empty as well, not as a made-up temperature.
    singular.color_matrix = {{{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}};
    EXPECT_FALSE(singular.rgb_cam());
    EXPECT_FALSE(singular.as_shot_white_balance());
    RawInput tiny = grey();
    // This matrix has an inverse on paper, but its determinant is about 1e-15, so it must be
    // treated as degenerate.
    tiny.color_matrix = {{{1e-5f, 0, 0}, {0, 1e-5f, 0}, {0, 0, 1e-5f}}};
    EXPECT_FALSE(tiny.as_shot_white_balance());
}

TEST(RawInputTest, AsShotWhiteBalanceOfEqualMultipliersIsDaylight) {
    RawInput in = grey();
    // Equal multipliers mean that the light itself gave equal camera values. With this
    // Rec.709-like camera that is the Rec.709 white point, D65, at about 6504 K.
    in.wb = {1, 1, 1};
    auto wb = in.as_shot_white_balance();
    ASSERT_TRUE(wb);
    EXPECT_NEAR(wb->first, 6504, 30);
    EXPECT_NEAR(wb->second, 0.003, 0.002);
    in.wb = {1.0f, 1.0f, 2.0f};  // less blue light: warmer
    EXPECT_LT(in.as_shot_white_balance()->first, 6000);
}

TEST(RawInputTest, OrientationTable) {
    // Unequal sides and unequal offsets make a swap of x and y show up in the results.
    const SensorRect crop{10, 20, 7, 5};
    const std::int64_t cx = 10, cy = 20, cw = 7, ch = 5;
    using F = std::function<std::pair<std::int64_t, std::int64_t>(std::int64_t, std::int64_t)>;
    // The table spells out each orientation by hand as a check on orientation_map. For entry 5 the
    // output is 5 by 7: its first pixel (0, 0) comes from sensor (10, 24) and its last, (4, 6),
    // from (16, 20).
    const std::array<F, 8> table{
        [&](auto dx, auto dy) { return std::pair{cx + dx, cy + dy}; },
        [&](auto dx, auto dy) { return std::pair{cx + cw - 1 - dx, cy + dy}; },
        [&](auto dx, auto dy) { return std::pair{cx + cw - 1 - dx, cy + ch - 1 - dy}; },
        [&](auto dx, auto dy) { return std::pair{cx + dx, cy + ch - 1 - dy}; },
        [&](auto dx, auto dy) { return std::pair{cx + dy, cy + dx}; },
        [&](auto dx, auto dy) { return std::pair{cx + dy, cy + ch - 1 - dx}; },
        [&](auto dx, auto dy) { return std::pair{cx + cw - 1 - dy, cy + ch - 1 - dx}; },
        [&](auto dx, auto dy) { return std::pair{cx + cw - 1 - dy, cy + dx}; },
    };
    for (std::uint8_t o = 0; o < 8; ++o) {
        auto [w, h] = oriented_size(o, crop.width, crop.height);
        // Orientations 0 to 3 keep the sides, 4 to 7 swap them.
        EXPECT_EQ(w, o < 4 ? 7u : 5u);
        EXPECT_EQ(h, o < 4 ? 5u : 7u);
        const OrientationMap map = orientation_map(o, crop);
        for (std::int64_t dy = 0; dy < h; ++dy)
            for (std::int64_t dx = 0; dx < w; ++dx) {
                auto got = map.apply(dx, dy);
                ASSERT_EQ(got, table[o](dx, dy)) << int(o) << " " << dx << "," << dy;
                EXPECT_TRUE(got.first >= cx && got.first < cx + cw && got.second >= cy && got.second < cy + ch);
            }
    }
}

TEST(RawInputTest, NormaliseAndPatternColours) {
    RawInput in = grey();
    EXPECT_FLOAT_EQ(color::normalise(512, 0, in), 0.0f);
    // A raw value below black gives 0, not a negative level.
    EXPECT_FLOAT_EQ(color::normalise(100, 0, in), 0.0f);
    // White normalises to 1 and is then multiplied by the red balance of 2, so levels above 1 are
    // kept.
    EXPECT_FLOAT_EQ(color::normalise(16383, 0, in), 2.0f);
    // Positions left of or above the sensor must continue the pattern: (-1, -1) falls on the
    // cell's last entry, blue. The % operator of C++ gives -1 for -1 % 2, so a plain remainder
    // would index outside the pattern.
    EXPECT_EQ(in.color_at(-1, -1), 2);
    EXPECT_EQ(in.color_at(-2, 0), 0);
    in.layout = SensorLayout::XTrans;
    in.cfa = testing::kXTrans;
    // Column -1 wraps to 5 in row 0, and (8, 7) below wraps to (2, 1); both are blue.
    EXPECT_EQ(in.color_at(-1, 0), 2);
    EXPECT_EQ(in.color_at(8, 7), 2);
}

}  // namespace raw_input_test
}  // namespace irisel::raw
