// Read-back rows of every padding and the export output transform of whole tiled images.
#include <gtest/gtest.h>

#include "engine/output/export_output.hpp"
#include "engine/readback/readback.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::readback {
namespace readback_test {

using irisel::testing::GpuTest;

class ReadBack : public GpuTest {};

TEST_F(ReadBack, RowsOfAnyWidthComeBackUnpadded) {
    // Copies from a texture to a buffer need rows in multiples of 256 bytes. These widths give
    // rows of 4, 256 and 260 bytes, so they cover heavy padding, none at all, and a row that just
    // spills into a second 256.
    for (std::uint32_t w : {1u, 64u, 65u}) {
        const std::uint32_t h = 3;
        auto texture = device().create_texture({"rows", {w, h, 1}, 1, 1, gpu::TextureDimension::d2,
                                                gpu::TextureFormat::rgba8unorm,
                                                gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst});
        std::vector<std::uint8_t> bytes(std::size_t{w} * h * 4);
        // The factor 7 makes neighbouring bytes differ, so padding left in the result or a shifted
        // row breaks the comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + w);
        queue().write_texture({texture, 0, {}}, std::as_bytes(std::span(bytes)), {0, w * 4, h}, {w, h, 1});
        auto image = copy_texture_to_buffer(context(), texture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->samples, bytes) << w;
    }
}

TEST_F(ReadBack, TiledImagesInBothOutputSpaces) {
    // The 2049 columns reach one pixel past 2048, so the image needs a second tile.
    RgbaImageF32 pixels(2049, 2);
    for (std::size_t i = 0; i < pixels.samples.size(); i += 4) {
        pixels.samples[i + 1] = 1.0f;  // pure green
        pixels.samples[i + 3] = 1.5f;  // alpha above 1
    }
    // The very last pixel, alone in its row of the second tile, also gets a red far above 1. It
    // must come back as 255 from the right place, clamped and not wrapped.
    pixels.samples[(std::size_t{1} * 2049 + 2048) * 4 + 0] = 7.0f;
    auto image = irisel::testing::upload(context(), pixels);
    auto srgb = texture_to_image(*image, context(), OutputSpace::srgb);
    auto p3 = texture_to_image(*image, context(), OutputSpace::display_p3);
    auto wide = read_texture(*image, context(), OutputSpace::display_p3);
    ASSERT_TRUE(srgb && p3 && wide);
    const std::size_t last = (std::size_t{1} * 2049 + 2048) * 4;
    EXPECT_EQ(srgb->samples[last], 255);
    EXPECT_EQ(srgb->samples[last + 1], 255);
    EXPECT_EQ(srgb->samples[last + 3], 255);
    // Rec.709 green lies inside Display P3, so it gains some red and blue there: 0.4584 · 255
    // rounds to 117.
    EXPECT_EQ(p3->samples[0], 117);
    EXPECT_EQ(p3->samples[1], 251);
    EXPECT_EQ(p3->samples[2], 76);
    // The same green at 16 bits. One 8-bit step is 257 here, so a tolerance of 30 shows that the
    // values did not pass through 8 bits.
    EXPECT_NEAR(wide->samples[4], 0.4584 * 65535, 30);
    EXPECT_NEAR(wide->samples[5], 0.9853 * 65535, 30);
    EXPECT_NEAR(wide->samples[6], 0.2983 * 65535, 30);
}

}  // namespace readback_test
}  // namespace irisel::readback
