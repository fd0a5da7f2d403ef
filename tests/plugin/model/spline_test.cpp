/*
 * Builds splines from {x, y} points and expands each into a lookup table with one entry per 16-bit
 * input. Creation validates the list and returns either a spline or an error, so interpolation
 * starts from points that already span 0 to 65535.
 */
#include "brisco/imgop/spline.hpp"

#include <gtest/gtest.h>

namespace brisco::imgop {
namespace spline_test {

TEST(Spline, IdentityTable) {
    auto s = Spline::create({{0, 0}, {65535, 65535}});
    ASSERT_TRUE(s);
    const auto t = s->interpolate();
    ASSERT_EQ(t.size(), 65536u);
    for (std::size_t x : {0u, 1u, 1000u, 32768u, 65534u, 65535u}) EXPECT_EQ(t[x], x);
}

TEST(Spline, LinearPiecesTruncated) {
    const auto t = Spline::create({{0, 0}, {32768, 16384}, {65535, 65535}})->interpolate();
    EXPECT_EQ(t[32768], 16384);
    EXPECT_EQ(t[16384], 8192);
    // Here 16384 + 16383 * 49151 / 32767 is about 40958.75, so rounding to nearest would give
    // 40959 and fail.
    EXPECT_EQ(t[49151], 40958);
    EXPECT_EQ(t[65535], 65535);
}

TEST(Spline, ValuesAboveTheRangeClamp) {
    const auto t = Spline::create({{0, 0}, {100, 70000}, {65535, 0}})->interpolate();
    // The y of 70000 must saturate; keeping its low 16 bits would give 4464.
    EXPECT_EQ(t[100], 65535);
    EXPECT_EQ(t[65535], 0);
}

TEST(Spline, RefusedPointLists) {
    struct Case {
        std::vector<SplinePoint> points;
        std::string text;
    };
    const Case cases[] = {
        {{{0, 0}}, "Need at least two points to interpolate between"},
        {{}, "Need at least two points to interpolate between"},
        {{{0, 0}, {100, 1}, {50, 2}, {65535, 3}}, "err, p.x 50 must be >= 100"},
        {{{1, 0}, {65535, 3}}, "err, first p.x 1 must be 0"},
        {{{0, 0}, {65534, 3}}, "err, last p.x 65534 must be 65535"},
        // Would pass a 16-bit comparison of the end points and write past the table.
        {{{0, 0}, {131071, 3}}, "err, last p.x 131071 must be 65535"},
        {{{65536, 0}, {65535, 3}}, "err, first p.x 65536 must be 0"},
        // An interval of width 0 would divide by zero.
        {{{0, 0}, {500, 1}, {500, 9}, {65535, 3}}, "err, p.x 500 is given twice"},
    };
    for (const auto& c : cases) {
        auto s = Spline::create(c.points);
        ASSERT_FALSE(s) << c.text;
        // The text pins which check reports first: {65536, 65535} also descends, yet the bad first
        // x is named.
        EXPECT_EQ(s.error().decoder_failed_value()->text, c.text);
    }
}

}  // namespace spline_test
}  // namespace brisco::imgop
