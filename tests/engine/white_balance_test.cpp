/*
 * Checks the white-balance matrix, the fit that finds the two shifts turning a colour neutral, and
 * the colour temperature read from xy. The matrix is judged mainly by what it makes of equal red,
 * green and blue, and the fit by feeding its result back into the matrix at the same reference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/color/white_balance.hpp"

namespace irisel::white_balance {
namespace white_balance_test {

// Summing each row gives the matrix times (1, 1, 1), so the identity returns {1, 1, 1}.
std::array<double, 3> grey_through(const Matrix& m) {
    return {m[0][0] + m[0][1] + m[0][2], m[1][0] + m[1][1] + m[1][2], m[2][0] + m[2][1] + m[2][2]};
}

TEST(WhiteBalance, NoShiftIsTheExactIdentity) {
    for (double reference : {153.75154, 20.0, 400.0}) {
        auto m = matrix(reference, 0.0, 0.0);
        // Compared exactly: a matrix merely close to the identity fails.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
    }
}

TEST(WhiteBalance, TintAndTemperatureAnchors) {
    auto magenta = grey_through(matrix(153.75154, 0.0, 0.01));
    EXPECT_NEAR(magenta[0], 1.132, 0.001);
    EXPECT_NEAR(magenta[1], 0.951, 0.001);
    EXPECT_NEAR(magenta[2], 1.118, 0.001);
    auto warm = grey_through(matrix(153.75154, 20.0, 0.0));
    EXPECT_NEAR(warm[0], 1.068, 0.001);
    EXPECT_NEAR(warm[1], 0.993, 0.001);
    EXPECT_NEAR(warm[2], 0.879, 0.001);
}

TEST(WhiteBalance, ClampedEnds) {
    // Below 40 mired is held at 40; at the top of the range the tint has nothing to lean on.
    auto a = matrix(10.0, 5.0, 0.0);
    auto b = matrix(40.0, 5.0, 0.0);
    EXPECT_EQ(a, b);
    auto no_tint = matrix(40.0, 5.0, 0.0);
    auto tint = matrix(40.0, 5.0, 0.02);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(no_tint[i][j], tint[i][j], 1e-6);
}

TEST(WhiteBalance, FitToNeutral) {
    auto neutral = fit_to_neutral({0.5, 0.5, 0.5}, 153.75154);
    // A grey input must give exactly zero, with no residue from the search.
    EXPECT_EQ(neutral.first, 0.0);
    EXPECT_EQ(neutral.second, 0.0);
    // A colour made by a known shift comes back to grey.
    auto m = matrix(153.75154, -30.0, 0.004);
    auto c = grey_through(m);
    auto fit = fit_to_neutral(c, 153.75154);
    auto back = matrix(153.75154, fit.first, fit.second);
    const double r = back[0][0] * c[0] + back[0][1] * c[1] + back[0][2] * c[2];
    const double g = back[1][0] * c[0] + back[1][1] * c[1] + back[1][2] * c[2];
    const double b = back[2][0] * c[0] + back[2][1] * c[1] + back[2][2] * c[2];
    // Ratios to green leave overall brightness free; only the cast must vanish, within 1%.
    EXPECT_NEAR(r / g, 1.0, 0.01);
    EXPECT_NEAR(b / g, 1.0, 0.01);
    // Components that can't be scored leave the search with what it could score.
    auto odd = fit_to_neutral({0.0, 0.5, 0.5}, 153.75154);
    EXPECT_TRUE(std::isfinite(odd.first));
}

TEST(WhiteBalance, CorrelatedColourTemperature) {
    auto [d65, d65_duv] = cct_from_xy(0.3127, 0.3290);
    EXPECT_NEAR(d65, 6502.0, 3.0);
    // D65 lies off the Planckian locus, hence the nonzero distance; illuminant A lies on it, so
    // its distance is about zero.
    EXPECT_NEAR(d65_duv, 0.0032, 0.0002);
    auto [a, a_duv] = cct_from_xy(0.44757, 0.40745);
    EXPECT_NEAR(a, 2848.0, 5.0);
    EXPECT_NEAR(a_duv, 0.0, 0.0001);
}

}  // namespace white_balance_test
}  // namespace irisel::white_balance
