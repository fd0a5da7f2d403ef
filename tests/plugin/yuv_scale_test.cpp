// YCbCr conversion and the widening of 9- to 15-bit samples.
#include "brisco/decoders/scale_to_16bit.hpp"
#include "brisco/imgop/yuv.hpp"

#include <gtest/gtest.h>

namespace yuv_scale_test {

TEST(YcbcrToRgb, CentredGreyAndClamping) {
    std::vector<std::uint16_t> s{1000, 16383, 16383, 0, 0, 0, 65535, 65535, 65535, 7};
    brisco::ycbcr_to_rgb(s);
    EXPECT_EQ(s, (std::vector<std::uint16_t>{1000, 1000, 1000, 0, 17267, 0, 65535, 13728, 65535, 7}));
    // Enough pixels to be split over the pool.
    std::vector<std::uint16_t> many(3 * 100000);
    for (std::size_t i = 0; i < many.size(); i += 3) many[i] = 500, many[i + 1] = 16383, many[i + 2] = 16383;
    brisco::ycbcr_to_rgb(many);
    for (auto v : many) ASSERT_EQ(v, 500);
}

TEST(ScaleTo16Bit, TwelveBitValues) {
    const std::vector<std::uint16_t> in{0, 1, 2048, 4095, 5000};
    EXPECT_EQ(brisco::decoders::scale_to_16bit(in, 12), (std::vector<std::uint16_t>{0, 16, 32775, 65535, 65535}));
    EXPECT_TRUE(brisco::decoders::scale_to_16bit({}, 9).empty());
}

}  // namespace yuv_scale_test
