/*
 * Checks the last step of an export, from a tile in linear light to encoded pixels in the output's
 * colour space. One test sends 8-bit values through upload, tiling and readback and expects them
 * back unchanged; the other calls ExportOutput::render on a single tile and checks clipping,
 * encoding and the Display P3 conversion in 8-bit and float formats.
 */
#include "engine/output/export_output.hpp"

#include <cmath>

#include "engine/buffer/input_buffer.hpp"
#include "engine/readback/readback.hpp"
#include "gpu_fixture.hpp"

namespace irisel::output {
namespace export_output_test {

using testing::GpuTest;

class ExportOutputTest : public GpuTest {};

TEST_F(ExportOutputTest, EveryEightBitValueComesBackExactly) {
    // 256 values per channel across a tile border (tile size 200), with shifted channels.
    RgbaImage8 image(257, 3);
    // Tile size 200 splits the 257 columns into 200 and 57. The casts wrap modulo 256, and since 7
    // is odd, x * 7 still visits all 256 values: each colour channel sees the full range in every
    // row.
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            auto* p = &image.samples[(std::size_t{y} * image.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x + y);
            p[1] = static_cast<std::uint8_t>(255 - x);
            p[2] = static_cast<std::uint8_t>(x * 7 + y);
            p[3] = 255;
        }
    auto uploaded = buffer::InputBuffer::from_image(context(), image, 200);
    ASSERT_TRUE(uploaded);
    auto back = readback::texture_to_image(*uploaded, context(), OutputSpace::srgb);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, image.width);
    ASSERT_EQ(back->height, image.height);
    EXPECT_EQ(back->samples, image.samples);
}

TEST_F(ExportOutputTest, ClipsEncodesAndConvertsToDisplayP3) {
    // Odd sizes: 19 × 17 fills beyond a 16 × 16 workgroup.
    RgbaImageF32 image(19, 17);
    const float cases[][4] = {
        {0, 1, 0, 1},        // sRGB green
        {4, -1, 0.5f, 2},    // out of range above and below; alpha above 1
        {0, 0, 0, -0.5f},    // alpha below 0
    };
    // The three cases repeat along the pixels, so pixel i holds case i % 3 and the checks below
    // can address cases 0 to 2 as pixels 0 to 2.
    for (std::size_t i = 0; i < std::size(image.samples) / 4; ++i)
        for (int c = 0; c < 4; ++c) image.samples[i * 4 + c] = cases[i % 3][c];
    auto uploaded = buffer::InputBuffer::upload_linear(context(), image);
    const auto& tile = uploaded.tiles[0];

    auto read = [&](gpu::TextureFormat format, OutputSpace space) {
        auto texture = ExportOutput::render(context(), tile, format, space);
        auto bytes = readback::copy_texture_bytes(context(), texture);
        EXPECT_TRUE(bytes);
        return *bytes;
    };
    auto p3_8 = read(gpu::TextureFormat::rgba8unorm, OutputSpace::display_p3);
    const auto u8 = [&](std::size_t pixel, int c) { return std::to_integer<int>(p3_8.bytes[pixel * 4 + c]); };
    // The 8-bit values are the float results checked further down, times 255: 0.4584 gives 117,
    // 0.9853 gives 251 and 0.2983 gives 76.
    EXPECT_EQ(u8(0, 0), 117);
    EXPECT_EQ(u8(0, 1), 251);
    EXPECT_EQ(u8(0, 2), 76);
    EXPECT_EQ(u8(0, 3), 255);
    EXPECT_EQ(u8(1, 3), 255);
    EXPECT_EQ(u8(2, 3), 0);
    const int last_alpha[3] = {255, 255, 0};
    // The last pixel is 322, and 322 % 3 = 1, so its alpha of 2 clips to 255. It lies in the
    // partly filled corner workgroup.
    EXPECT_EQ(u8(19 * 17 - 1, 3), last_alpha[(19 * 17 - 1) % 3]);

    auto p3_f = read(gpu::TextureFormat::rgba32float, OutputSpace::display_p3);
    ASSERT_EQ(p3_f.bytes_per_pixel, 16u);
    std::vector<float> f(p3_f.bytes.size() / 4);
    std::memcpy(f.data(), p3_f.bytes.data(), p3_f.bytes.size());
    EXPECT_NEAR(f[0], 0.4584, 2e-4);
    EXPECT_NEAR(f[1], 0.9853, 2e-4);
    EXPECT_NEAR(f[2], 0.2983, 2e-4);

    auto srgb_f = read(gpu::TextureFormat::rgba32float, OutputSpace::srgb);
    // Reuses the vector sized for the Display P3 result; the size fits because tile and format are
    // the same.
    std::memcpy(f.data(), srgb_f.bytes.data(), srgb_f.bytes.size());
    // (4, -1, 0.5) clips to (1, 0, 0.5) before encoding.
    EXPECT_FLOAT_EQ(f[4], 1.0f);
    EXPECT_FLOAT_EQ(f[5], 0.0f);
    EXPECT_NEAR(f[6], 1.055 * std::pow(0.5, 1 / 2.4) - 0.055, 2e-3);  // half-float input
    // Alpha is clipped but not encoded: index 7 is pixel 1, 2 to 1, and index 11 is pixel 2, -0.5
    // to 0.
    EXPECT_FLOAT_EQ(f[7], 1.0f);
    EXPECT_FLOAT_EQ(f[11], 0.0f);
}

}  // namespace export_output_test
}  // namespace irisel::output
