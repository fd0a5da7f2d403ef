/*
 * Checks the conversions between float and 16-bit half: all 65536 halves go to float and back, and
 * a sweep of floats is compared with the processor's own conversion.
 */
#include "base/half.hpp"

#include <gtest/gtest.h>
#include <immintrin.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {
// The attribute allows the F16C instruction in this function alone, so callers must check the
// processor first.
__attribute__((target("f16c"))) std::uint16_t hardware_half(float f) {
    return static_cast<std::uint16_t>(_cvtss_sh(f, _MM_FROUND_TO_NEAREST_INT));
}
bool has_f16c() { return __builtin_cpu_supports("avx2"); }
}  // namespace

TEST(Half, EveryHalfSurvivesTheRoundTrip) {
    for (unsigned h = 0; h < 65536; ++h) {
        float f = base::half_to_float(static_cast<std::uint16_t>(h));
        // A NaN only has to stay a NaN; its bits may change.
        if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(base::half_to_float(base::float_to_half(f))));
            continue;
        }
        EXPECT_EQ(base::float_to_half(f), h) << h;
    }
}

TEST(Half, RoundsToNearestEvenLikeTheHardware) {
    if (!has_f16c()) GTEST_SKIP();
    // Every float with a step through the mantissa covers ties, subnormals, overflow and carries.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 4099) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isnan(f)) continue;
        ASSERT_EQ(base::float_to_half(f), hardware_half(f)) << bits;
    }
    // 65504 is the largest finite half. 65519.99 still rounds down to it, while 65520 is the tie
    // that goes to infinity.
    for (float f : {65504.f, 65519.99f, 65520.f, 5.9604645e-8f, 2.9802322e-8f, 2.9802326e-8f, -0.0f,
                    std::numeric_limits<float>::infinity()})
        EXPECT_EQ(base::float_to_half(f), hardware_half(f)) << f;
}
