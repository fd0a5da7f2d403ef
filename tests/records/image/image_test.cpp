/*
 * Converts one-pixel images of each layout in the table to 8-bit RGBA and cuts rectangles out of a
 * small image, comparing the exact samples.
 */
#include "records/image/image.hpp"

#include <gtest/gtest.h>

namespace image = vantrel_core::image;

namespace image_test {

TEST(Image, EveryLayoutToRgba8) {
    using L = image::Layout;
    struct Case {
        image::Image in;
        std::vector<std::uint8_t> rgba;
    };
    // 16-bit samples are divided by 257 and rounded: 128 gives 0, 129 gives 1 and 32896 gives 128.
    // Floats are clamped to 0 to 1 and scaled by 255, so 0.5 becomes 128. Missing alpha becomes
    // 255, and an alpha of 0 leaves the colours as they are.
    const Case cases[] = {
        {{1, 1, L::Grey8, std::vector<std::uint8_t>{7}}, {7, 7, 7, 255}},
        {{1, 1, L::GreyAlpha8, std::vector<std::uint8_t>{7, 9}}, {7, 7, 7, 9}},
        {{1, 1, L::Rgb8, std::vector<std::uint8_t>{1, 2, 3}}, {1, 2, 3, 255}},
        {{1, 1, L::Rgba8, std::vector<std::uint8_t>{1, 2, 3, 4}}, {1, 2, 3, 4}},
        {{1, 1, L::Grey16, std::vector<std::uint16_t>{65535}}, {255, 255, 255, 255}},
        {{1, 1, L::GreyAlpha16, std::vector<std::uint16_t>{128, 32896}}, {0, 0, 0, 128}},
        {{1, 1, L::Rgb16, std::vector<std::uint16_t>{257, 514, 129}}, {1, 2, 1, 255}},
        {{1, 1, L::Rgba16, std::vector<std::uint16_t>{0, 65535, 32768, 65535}}, {0, 255, 128, 255}},
        {{1, 1, L::RgbF32, std::vector<float>{-1.0f, 0.5f, 2.0f}}, {0, 128, 255, 255}},
        {{1, 1, L::RgbaF32, std::vector<float>{0.0f, 1.0f, 0.25f, 0.0f}}, {0, 255, 64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in.layout));
        const image::Image out = image::to_rgba8(c.in);
        EXPECT_EQ(out.layout, L::Rgba8);
        EXPECT_EQ(out.as<std::uint8_t>(), c.rgba);
    }
}

TEST(Image, SubImageIsCutAtTheEdges) {
    image::Image img = image::Image::blank(4, 3, image::Layout::Grey16);
    // Each sample holds its own index, so the pixel in column x of row y is y * 4 + x.
    for (std::size_t i = 0; i < 12; ++i) img.as<std::uint16_t>()[i] = static_cast<std::uint16_t>(i);
    // Five rows are asked for from row 1 of 3, so two remain: 5 and 6, then 9 and 10.
    const image::Image mid = image::sub_image(img, 1, 1, 2, 5);
    EXPECT_EQ(mid.width, 2u);
    EXPECT_EQ(mid.height, 2u);
    EXPECT_EQ(mid.as<std::uint16_t>(), (std::vector<std::uint16_t>{5, 6, 9, 10}));
    // A start beyond the right edge gives an empty image, not an error.
    const image::Image beyond = image::sub_image(img, 9, 0, 3, 3);
    EXPECT_EQ(beyond.width, 0u);
    EXPECT_TRUE(beyond.as<std::uint16_t>().empty());
}

}  // namespace image_test
