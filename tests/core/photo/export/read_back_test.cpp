/*
 * Checks read_back_for_export, which turns a pipeline's result into an image cut and turned by a
 * crop, at 8 or 16 bits a sample. Each test uploads a synthetic ramp, leaves the pipeline without
 * edits, and compares what comes back with the ramp itself. Because position is encoded in the
 * colours, a shifted or wrongly sized cut gives wrong values.
 */
#include "core/photo/export/read_back.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/pipeline/pipeline.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::photo {
namespace read_back_test {

using irisel::OutputSpace;
using irisel::pipeline::Pipeline;

class ReadBackForExport : public irisel::testing::GpuTest {
protected:
    // A colour ramp that makes every pixel tell where it came from.
    static irisel::RgbaImage8 ramp(std::uint32_t w, std::uint32_t h) {
        // Meant for sizes up to 43 × 29: beyond that x * 6 or y * 9 passes 255 and wraps, and
        // colours repeat. At 41 × 27 the largest values are 240 and 234.
        irisel::RgbaImage8 image(w, h);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                auto* p = &image.samples[(std::size_t{y} * w + x) * 4];
                p[0] = static_cast<std::uint8_t>(x * 6);
                p[1] = static_cast<std::uint8_t>(y * 9);
                p[2] = 128;
                p[3] = 255;
            }
        return image;
    }

    // A crop that keeps everything. The rectangle is in the units of crop.image, so giving both
    // the same size leaves nothing to cut or scale.
    static edit::Crop whole(float w, float h) {
        edit::Crop crop;
        crop.rect = {0, 0, w, h};
        crop.image = {w, h};
        return crop;
    }

    static void expect_near(const std::vector<std::uint8_t>& a, std::size_t ai, const std::vector<std::uint8_t>& b,
                            std::size_t bi) {
        // One step of slack per channel absorbs rounding on the way through the GPU.
        for (int c = 0; c < 4; ++c) EXPECT_LE(std::abs(int(a[ai + c]) - int(b[bi + c])), 1) << ai << " " << bi;
    }
};

TEST_F(ReadBackForExport, UntouchedCropGivesTheWholeImageAtEitherDepth) {
    const auto input = ramp(41, 27);
    auto pipeline = Pipeline::from_image(context(), input);
    ASSERT_TRUE(pipeline);

    const auto eight = read_back_for_export(*pipeline, whole(41, 27), OutputSpace::srgb, false);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->layout, image::Layout::Rgba8);
    EXPECT_EQ(eight->width, 41u);
    EXPECT_EQ(eight->height, 27u);
    // Every seventh pixel is compared; as 41 is not a multiple of 7, the sampled columns shift
    // from row to row.
    for (std::size_t i = 0; i < input.samples.size(); i += 4 * 7) expect_near(eight->as<std::uint8_t>(), i, input.samples, i);

    const auto sixteen = read_back_for_export(*pipeline, whole(41, 27), OutputSpace::srgb, true);
    ASSERT_TRUE(sixteen);
    EXPECT_EQ(sixteen->layout, image::Layout::Rgba16);
    EXPECT_EQ(sixteen->width, 41u);
    const auto& s = sixteen->as<std::uint16_t>();
    // Multiplying by 257 maps 0..255 exactly onto 0..65535, and 300 allows slightly more than one
    // 8-bit step. The stride of 28 samples lands on red each time.
    for (std::size_t i = 0; i < input.samples.size(); i += 4 * 7)
        EXPECT_LE(std::abs(int(s[i]) - int(input.samples[i]) * 257), 300) << i;
}

TEST_F(ReadBackForExport, CropIsCutOutAndAQuarterTurnIsExtracted) {
    const auto input = ramp(41, 27);
    auto pipeline = Pipeline::from_image(context(), input);
    ASSERT_TRUE(pipeline);

    auto crop = whole(41, 27);
    crop.rect = {5, 3, 20, 13};
    const auto cut = read_back_for_export(*pipeline, crop, OutputSpace::srgb, false);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->width, 15u);
    ASSERT_EQ(cut->height, 10u);
    // Output (x, y) must be input (x + 5, y + 3): output (4, 3) is input (9, 6), whose red and
    // green are both 54.
    for (std::uint32_t y = 0; y < 10; y += 3)
        for (std::uint32_t x = 0; x < 15; x += 4)
            expect_near(cut->as<std::uint8_t>(), (y * 15 + x) * 4, input.samples, ((y + 3) * 41 + x + 5) * 4);

    auto turned = whole(41, 27);
    turned.quarter = 1;
    const auto quarter = read_back_for_export(*pipeline, turned, OutputSpace::srgb, true);
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter->layout, image::Layout::Rgba16);
    // The whole frame turned: the extracted image is no longer the plain read-back.
    const auto plain = read_back_for_export(*pipeline, whole(41, 27), OutputSpace::srgb, true);
    // The vectors differ if their lengths or any sample do, so this shows that the turn took
    // effect, not which way it went.
    EXPECT_NE(quarter->as<std::uint16_t>(), plain->as<std::uint16_t>());
}

}  // namespace read_back_test
}  // namespace vantrel_core::photo
