/*
 * Checks downscale_window on the GPU against a plain CPU model of area averaging. A synthetic
 * pattern is uploaded as linear input, reduced through a Cache, read back as half floats and
 * compared with averages computed in double precision from the half-rounded source. The cases
 * cover fractional ratios across a tile border, a one-pixel target, an unscaled window and a
 * window so large that its sums are split into bands. Reusing one Cache for differently sized
 * targets is part of the first test.
 */
#include "engine/display/downscale.hpp"

#include <cmath>

#include "base/half.hpp"
#include "gpu_fixture.hpp"

namespace irisel::downscale {
namespace downscale_test {

using testing::GpuTest;

class DownscaleTest : public GpuTest {
protected:
    // Red jumps between neighbours, green climbs in steps of 0.5 up to 3, above the display range,
    // and blue grows down the rows. A shifted or wrongly weighted footprint therefore changes at
    // least one channel: pixel (1, 1) has red 48 / 100 = 0.48.
    static RgbaImageF32 pattern(std::uint32_t w, std::uint32_t h) {
        RgbaImageF32 image(w, h);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                float* p = &image.samples[(std::size_t{y} * w + x) * 4];
                p[0] = static_cast<float>((x * 37 + y * 11) % 101) / 100.0f;
                p[1] = static_cast<float>(x % 7) * 0.5f;
                p[2] = static_cast<float>(y) / static_cast<float>(h);
                p[3] = 1.0f;
            }
        return image;
    }
    // The source as the GPU holds it.
    static double texel(const RgbaImageF32& image, std::uint32_t x, std::uint32_t y, int c) {
        return base::half_to_float(base::float_to_half(image.samples[(std::size_t{y} * image.width + x) * 4 + c]));
    }
    static std::vector<float> read(const gpu::Texture& texture) {
        auto bytes = readback::copy_texture_bytes(context(), texture);
        EXPECT_TRUE(bytes);
        std::vector<float> out(bytes->bytes.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::uint16_t h;
            // Copied out byte by byte because the byte vector doesn't hold uint16_t objects to
            // point at.
            std::memcpy(&h, bytes->bytes.data() + i * 2, 2);
            out[i] = base::half_to_float(h);
        }
        return out;
    }
    // The area average of one target pixel, over the footprint's part inside the image.
    static double area_average(const RgbaImageF32& image, double rx, double ry, std::uint32_t tx, std::uint32_t ty, int c) {
        // With ry = 1.5, target row 1 covers source rows 1.5 to 3: row 1 weighs 0.5, row 2 weighs
        // 1, and the sum is divided by 1.5. The minimum cuts a footprint off at the image's edge,
        // so the divisor shrinks with it.
        const double x0 = tx * rx, x1 = std::min((tx + 1) * rx, double(image.width));
        const double y0 = ty * ry, y1 = std::min((ty + 1) * ry, double(image.height));
        double sum = 0;
        // Rounding the end up includes a partly covered last row; for a whole y1 = 3 the loop
        // stops after row 2.
        for (auto y = std::uint32_t(y0); y < std::ceil(y1); ++y)
            for (auto x = std::uint32_t(x0); x < std::ceil(x1); ++x) {
                const double w = (std::min(x1, x + 1.0) - std::max(x0, double(x))) *
                                 (std::min(y1, y + 1.0) - std::max(y0, double(y)));
                sum += w * texel(image, x, y, c);
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

TEST_F(DownscaleTest, AreaAverageAcrossTilesPreservesTheMean) {
    // 2049 × 6 is two tiles; 700 × 4 is a ratio of about 2.93 × 1.5, so target pixels straddle the
    // tile border and the last column reaches past the image.
    const auto source = pattern(2049, 6);
    auto input = buffer::InputBuffer::upload_linear(context(), source);
    Cache cache;
    auto image = downscale_window(cache, context(), input, {0, 0, 700, 4}, 700, 4);
    ASSERT_EQ(image->tiles.size(), 1u);
    EXPECT_EQ(image->size, (buffer::ImageSize{700, 4}));
    const auto out = read(image->tiles[0].texture);
    const double rx = 2049.0 / 700.0, ry = 1.5;
    double worst = 0;
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 700; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(out[(y * 700 + x) * 4 + c] - area_average(source, rx, ry, x, y, c)));
    EXPECT_LT(worst, 2e-3);

    // A 1 × 1 target is the image's mean.
    auto mean_image = downscale_window(cache, context(), input, {0, 0, 1, 1}, 1, 1);
    const auto mean = read(mean_image->tiles[0].texture);
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (std::uint32_t y = 0; y < 6; ++y)
            for (std::uint32_t x = 0; x < 2049; ++x) sum += texel(source, x, y, c);
        EXPECT_NEAR(mean[c], sum / (2049.0 * 6), 2e-3) << c;
    }
}

TEST_F(DownscaleTest, AWindowAtFullSizeIsCopied) {
    const auto source = pattern(2049, 6);
    auto input = buffer::InputBuffer::upload_linear(context(), source);
    Cache cache;
    // Columns 2040 to 2048 take eight pixels from the first tile and one from the second. The full
    // size equals the source's, so the ratio is 1 and the values must match exactly.
    auto image = downscale_window(cache, context(), input, {2040, 1, 9, 4}, 2049, 6);
    EXPECT_EQ(image->tiles[0].origin, (std::array<std::uint32_t, 2>{2040, 1}));
    const auto out = read(image->tiles[0].texture);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 9; ++x)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(out[(y * 9 + x) * 4 + c], texel(source, 2040 + x, 1 + y, c));
}

TEST_F(DownscaleTest, LargeWindowsAreSummedInBands) {
    // A row of sums takes 5760 * 16 = 92,160 bytes and 128 MiB hold 1456 whole rows. The next two
    // lines cover the limits: never more rows than the window has, and at least one even when a
    // row exceeds the budget.
    EXPECT_EQ(band_rows(5760, 3240, 128ull << 20), 1456u);
    EXPECT_EQ(band_rows(100, 10, 1ull << 30), 10u);
    EXPECT_EQ(band_rows(1u << 30, 10, 16), 1u);

    // A 5760 × 3240 window needs 285 MiB of sums, more than a storage binding may hold.
    const auto source = pattern(64, 36);
    auto input = buffer::InputBuffer::upload_linear(context(), source);
    Cache cache;
    auto image = downscale_window(cache, context(), input, {0, 0, 5760, 3240}, 5760, 3240);
    EXPECT_LE(cache.sums_size, device().limits().max_storage_buffer_binding_size);
    const auto out = read(image->tiles[0].texture);
    // Each target pixel lies inside one source texel (ratio 1/90): check every band's rows.
    for (std::uint32_t y : {0u, 1455u, 1456u, 2911u, 2912u, 3239u})
        for (std::uint32_t x : {0u, 91u, 5759u})
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[(std::size_t{y} * 5760 + x) * 4 + c], texel(source, x / 90, y / 90, c), 1e-4) << x << "," << y;
}

}  // namespace downscale_test
}  // namespace irisel::downscale
