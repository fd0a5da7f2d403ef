/*
 * Draws histograms of pictures with known pixel counts and reads the GPU buffers back to check
 * them. A test uploads a source, builds a Histogram on it and calls draw, which brings the bins up
 * to date; the buffers are read only after that. A new view, source or coarseness marks the
 * histogram dirty, and the next draw counts again. Raw bins hold pixel counts, display bins the
 * heights to show.
 */
#include "engine/display/histogram.hpp"

#include <cmath>
#include <cstring>

#include "engine/buffer/input_buffer.hpp"
#include "gpu_fixture.hpp"

namespace irisel::display {
namespace histogram_test {

using namespace std::chrono_literals;
using testing::GpuTest;

// Supplies two-tone pictures and reads bin buffers back for the tests below.
class HistogramTest : public GpuTest {
protected:
    // 2049 × 4 (two tiles); columns from `split` on get `right`, the others `left`.
    static pipeline::Image image(float left, float right, std::uint32_t split = 1024) {
        // The default split gives 1024 left and 1025 right columns, so the counts are 4096 and
        // 4100 and a mix-up of the sides shows.
        RgbaImageF32 pixels(2049, 4);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 2049; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels.samples[(std::size_t{y} * 2049 + x) * 4 + c] = c == 3 ? 1.0f : (x < split ? left : right);
        return std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::upload_linear(context(), pixels));
    }
    // A buffer holds four channels of 256 bins, with bin b of channel ch at ch * 256 + b. T must
    // be four bytes wide, since 4096 bytes fill 1024 values.
    template <class T>
    static std::vector<T> bins(const gpu::Buffer& buffer) {
        auto bytes = read_buffer(buffer);
        std::vector<T> out(1024);
        std::memcpy(out.data(), bytes.data(), 4096);
        return out;
    }
};

TEST_F(HistogramTest, AllBlackFillsBinZeroAtFullHeight) {
    auto source = image(0, 0);
    Histogram histogram(context(), source, 1, OutputSpace::srgb, std::nullopt);
    EXPECT_EQ(histogram.stride(), 1u);
    auto target = histogram.draw(context(), 256, 32, false);
    const auto raw = bins<std::uint32_t>(histogram.raw_bins());
    const auto shown = bins<float>(histogram.display_bins());
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(raw[ch * 256], 2049u * 4) << ch;
        EXPECT_EQ(shown[ch * 256], 1.0f) << ch;
        for (int b = 1; b < 256; ++b) ASSERT_EQ(shown[ch * 256 + b], 0.0f) << ch << " " << b;
    }
    auto drawn = readback::copy_texture_to_buffer(context(), target);
    ASSERT_TRUE(drawn);
    // The target has one column for each bin, and index 3 is a pixel's alpha.
    EXPECT_GT(drawn->samples[3], 0);                  // top-left: bin 0 reaches the top
    EXPECT_EQ(drawn->samples[128 * 4 + 3], 0);  // top-middle: nothing there
    EXPECT_EQ(drawn->samples[(31 * 256 + 128) * 4 + 3], 0);  // no outline along an empty curve
}

TEST_F(HistogramTest, ACoarseHistogramCountsAQuarterOfThePixelsAndRecountsWhenItEnds) {
    // 2049 × 256: about half a million pixels, all counted; a quarter of a million when coarse.
    RgbaImageF32 pixels(2049, 256);
    for (std::size_t i = 3; i < pixels.samples.size(); i += 4) pixels.samples[i] = 1.0f;
    auto source = std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::upload_linear(context(), pixels));
    Histogram histogram(context(), source, 1, OutputSpace::srgb, std::nullopt);
    EXPECT_EQ(histogram.stride(), 1u);
    histogram.draw(context(), 64, 16, false);
    ASSERT_FALSE(histogram.dirty());
    // Setting the mode that is already active must not cause a recount.
    histogram.set_coarse(context(), false);
    EXPECT_FALSE(histogram.dirty());
    histogram.set_coarse(context(), true);
    EXPECT_TRUE(histogram.dirty());
    EXPECT_EQ(histogram.stride(), 2u);
    histogram.draw(context(), 64, 16, false);
    // Every other column of each tile (1024 of the first, 1 of the second) and every other row.
    EXPECT_EQ(bins<std::uint32_t>(histogram.raw_bins())[0], (1024u + 1u) * 128u);
    // Heights are relative to the peak, so counting fewer pixels doesn't lower the bar.
    EXPECT_EQ(bins<float>(histogram.display_bins())[0], 1.0f);
    histogram.set_coarse(context(), false);
    EXPECT_TRUE(histogram.dirty());
    histogram.draw(context(), 64, 16, false);
    EXPECT_EQ(bins<std::uint32_t>(histogram.raw_bins())[0], 2049u * 256u);
}

TEST_F(HistogramTest, WhiteSpikeDoesNotSetThePeak) {
    // Half the pixels clipped to white, half at a mid grey.
    auto source = image(0.2f, 1.0f);
    Histogram histogram(context(), source, 1, OutputSpace::srgb, std::nullopt);
    histogram.draw(context(), 64, 16, false);
    const auto raw = bins<std::uint32_t>(histogram.raw_bins());
    const auto shown = bins<float>(histogram.display_bins());
    EXPECT_EQ(raw[255], 1025u * 4);
    for (int ch = 0; ch < 4; ++ch) {
        // The range covers bins 1 to 254 and leaves out both end bins, where clipped pixels
        // collect.
        const float interior = *std::max_element(shown.begin() + ch * 256 + 1, shown.begin() + ch * 256 + 255);
        if (ch < 3) {
            EXPECT_EQ(shown[ch * 256 + 255], 1.0f);
            // The tallest interior bar stops at 1 / 1.08, about 0.926, which leaves headroom. Bin
            // 255 holds 4100 pixels against 4096 greys, so taking it as the peak would push this
            // bar lower.
            EXPECT_NEAR(interior, 1 / 1.08, 1e-5) << ch;
        }
    }
}

TEST_F(HistogramTest, CropRemovesPixelsFromEveryChannel) {
    auto source = image(0, 1);
    // The rectangle starts at column 1024, exactly where white begins, so no black pixel may be
    // counted.
    Histogram histogram(context(), source, 1, OutputSpace::srgb, CropView{1024, 0, 1025, 4, 0});
    histogram.draw(context(), 16, 16, false);
    auto raw = bins<std::uint32_t>(histogram.raw_bins());
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(raw[ch * 256], 0u);
        EXPECT_EQ(raw[ch * 256 + 255], 1025u * 4);
    }
    // Turned half a turn about the centre, the same rectangle covers the other side.
    histogram.set_view(context(), CropView{1025, 0, 1024, 4, 3.14159265f});
    EXPECT_TRUE(histogram.dirty());
    histogram.draw(context(), 16, 16, false);
    raw = bins<std::uint32_t>(histogram.raw_bins());
    EXPECT_EQ(raw[0], 1024u * 4);
    EXPECT_EQ(raw[255], 0u);
}

TEST_F(HistogramTest, EasingStartsWithEightMillisecondsAndSnapsAfterTheHold) {
    auto source = image(0, 1);
    Histogram histogram(context(), source, 1, OutputSpace::srgb, std::nullopt);
    const auto t0 = Histogram::Clock::now();
    // Easing follows 1 - exp(-dt / 45 ms). A first step of 8 ms gives about 0.163, and the 20 ms
    // step below about 0.359. Times are passed in, so nothing has to wait.
    const float first = static_cast<float>(1 - std::exp(-0.008 / 0.045));
    histogram.draw(context(), 8, 8, true, t0);
    EXPECT_NEAR(histogram.last_ease(), first, 1e-6);
    histogram.draw(context(), 8, 8, true, t0 + 20ms);
    EXPECT_NEAR(histogram.last_ease(), 1 - std::exp(-0.020 / 0.045), 1e-6);
    histogram.draw(context(), 8, 8, true, t0 + 300ms);
    // The curve alone would give about 0.998 after 280 ms; exactly 1 shows the snap.
    EXPECT_EQ(histogram.last_ease(), 1.0f);
    // A change after an idle period starts again with a step of 8 ms, not the idle time.
    auto other = image(1, 0);
    histogram.bind_output(context(), other, 2);
    EXPECT_TRUE(histogram.dirty());
    histogram.draw(context(), 8, 8, true, t0 + 10s);
    // The 9.7 idle seconds would give practically 1 if they counted as the step.
    EXPECT_NEAR(histogram.last_ease(), first, 1e-6);
    // Without animation every draw snaps.
    histogram.bind_output(context(), source, 3);
    // Only 1 ms has passed, which would ease by about 0.022 if animation were on.
    histogram.draw(context(), 8, 8, false, t0 + 10s + 1ms);
    EXPECT_EQ(histogram.last_ease(), 1.0f);
}

}  // namespace histogram_test
}  // namespace irisel::display
