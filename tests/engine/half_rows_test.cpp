/*
 * Checks that floats_to_halves, which converts a whole array, agrees with the one-value conversion
 * in base, while a NaN only has to stay a NaN.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "base/half.hpp"
#include "engine/buffer/half_rows.hpp"

namespace irisel::buffer {
namespace half_rows_test {

TEST(FloatsToHalves, MatchesTheScalarConversionBitForBit) {
    // 65520 lies halfway between 65504, the largest finite half, and 65536; 2.98e-8 is just under
    // half of the smallest subnormal half. Both probe rounding at the ends of the range.
    std::vector<float> in = {0.0f, -0.0f, 1.0f, -0.5f, 65504.0f, 65520.0f, 100000.0f, -100000.0f,
                             std::numeric_limits<float>::infinity(), 5.96e-8f, 2.98e-8f, 1e-10f, 0.1f, 1.0f / 3.0f};
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    // 4099 is 8 × 512 + 3, so a conversion in blocks of four or eight leaves a remainder.
    while (in.size() < 4099) {
        float f = std::bit_cast<float>(bits(rng));
        if (!std::isnan(f)) in.push_back(f);
    }
    std::vector<std::uint16_t> out(in.size());
    floats_to_halves(in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], base::float_to_half(in[i])) << in[i];
}

TEST(FloatsToHalves, KeepsNaN) {
    float in[9];
    for (auto& f : in) f = std::numeric_limits<float>::quiet_NaN();
    std::uint16_t out[9];
    floats_to_halves(in, out, 9);
    for (auto h : out) EXPECT_TRUE(std::isnan(base::half_to_float(h)));
}

}  // namespace half_rows_test
}  // namespace irisel::buffer
