#include "engine/display/output_transform.hpp"

#include <gtest/gtest.h>

namespace irisel::display {
namespace output_transform_test {

using Rows = const float (*)[4];

void expect_rows(const float (&a)[4], std::array<double, 3> b, double tolerance = 1e-6) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << i;
    EXPECT_EQ(a[3], 0.0f);
}

TEST(OutputTransformTest, SameSpacesEncodeIntoThatSpace) {
    const auto srgb = OutputTransform::for_display({OutputSpace::srgb, OutputSpace::srgb});
    expect_rows(srgb.g0, {1, 0, 0});
    expect_rows(srgb.g2, {0, 0, 1});
    expect_rows(srgb.d1, {0, 1, 0});
    const auto p3 = OutputTransform::for_display({OutputSpace::display_p3, OutputSpace::display_p3});
    expect_rows(p3.g0, {0.8224619687143624, 0.17753803128563794, 0});
    expect_rows(p3.g2, {0.01708263072112004, 0.07239744066396342, 0.9105199286149166});
    // D·G⁻¹ is the identity.
    expect_rows(p3.d0, {1, 0, 0});
    expect_rows(p3.d1, {0, 1, 0});
    expect_rows(p3.d2, {0, 0, 1});
}

TEST(OutputTransformTest, MixedSpaces) {
    // An sRGB gamut shown on a P3 display: clipped in sRGB, then converted to P3 primaries.
    const auto shown_on_p3 = OutputTransform::for_display({OutputSpace::srgb, OutputSpace::display_p3});
    expect_rows(shown_on_p3.g0, {1, 0, 0});
    expect_rows(shown_on_p3.d0, {0.8224619687143624, 0.17753803128563794, 0});
    // A P3 gamut on an sRGB display: the d rows invert the P3 matrix.
    const auto p3_on_srgb = OutputTransform::for_display({OutputSpace::display_p3, OutputSpace::srgb});
    const float* d[3] = {p3_on_srgb.d0, p3_on_srgb.d1, p3_on_srgb.d2};
    const float* g[3] = {p3_on_srgb.g0, p3_on_srgb.g1, p3_on_srgb.g2};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += double{d[r][k]} * g[k][c];
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-6);
        }
    EXPECT_NEAR(p3_on_srgb.d0[0], 1.2249401, 1e-6);
}

}  // namespace output_transform_test
}  // namespace irisel::display
