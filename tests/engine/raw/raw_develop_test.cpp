/*
 * Develops synthetic sensor data on the GPU and compares the floats read back with levels known in
 * advance, with another development of the same data, or with stored hashes. Most inputs start as
 * a wanted output level, which raw_for turns into the raw value that normalises back to it, so
 * expected pixels can be written as plain formulas. Sensor sizes are chosen around the 512-pixel
 * blocks and 2048-pixel tiles, where seams would show. The stepped tests drive the same work
 * through poll_step instead of run_all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "../gpu_fixture.hpp"
#include "../pipeline_helpers.hpp"
#include "../pixel_hash.hpp"
#include "engine/gpu/spirv_cache.hpp"
#include "engine/raw/defects.hpp"
#include "engine/raw/develop/raw_develop.hpp"
#include "raw_fixtures.hpp"

namespace irisel::raw {
namespace raw_develop_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using testing::make_input;
using testing::raw_for;

class RawDevelopTest : public GpuTest {};

// Fills a sensor so that each pixel's own colour normalises to level(x, y). With black 512, white
// 16383 and a red multiplier of 2, level 0.3 becomes 512 + 0.15 · 15871 + 0.5, stored as 2893. The
// cfa argument counts for Bayer only, as make_input puts its own pattern in for X-Trans.
RawInput level_sensor(std::uint32_t w, std::uint32_t h, const std::function<float(std::uint32_t, std::uint32_t)>& level,
                      std::array<std::uint8_t, 36> cfa = testing::bayer(0, 1, 1, 2),
                      SensorLayout layout = SensorLayout::Bayer) {
    // The probe lends raw_for its black, white and white balance values, which make_input sets
    // alike for every sensor; its samples are never read.
    RawInput probe = make_input(SensorLayout::Bayer, 2, 2, [](auto, auto, int) { return 0; });
    return make_input(layout, w, h, [&](std::uint32_t x, std::uint32_t y, int c) { return raw_for(probe, c, level(x, y)); },
                      cfa);
}

// Returns four floats per pixel, row by row, for the turned crop. The input must be one that
// prepare accepts: the check is the non-fatal kind, as a fatal one cannot be used in a function
// that returns a value, and the result is dereferenced after it.
std::vector<float> develop(const GpuContext& gpu, const RawInput& in) {
    auto prepared = RawDevelop::prepare(in);
    EXPECT_TRUE(prepared) << prepared.error().message();
    auto image = RawDevelop::run_all(gpu, *prepared);
    return read_floats(gpu, image);
}

TEST_F(RawDevelopTest, GreyDevelopsToGreyForEveryBayerOrder) {
    const std::array<std::array<std::uint8_t, 36>, 4> orders{
        testing::bayer(0, 1, 1, 2), testing::bayer(2, 1, 1, 0), testing::bayer(1, 0, 2, 1), testing::bayer(1, 2, 0, 1)};
    for (const auto& cfa : orders) {
        RawInput in = level_sensor(70, 40, [](auto, auto) { return 0.3f; }, cfa);
        // Odd offsets start the crop on the other diagonal site of the pattern, so a pass that
        // takes its phase from the crop instead of the sensor would mix up colours.
        in.crop = {3, 5, 61, 29};
        const auto out = develop(context(), in);
        ASSERT_EQ(out.size(), 61u * 29 * 4);
        for (std::size_t i = 0; i < out.size(); i += 4) {
            // The tolerance leaves ample room for rounding to whole raw values, which moves a
            // level by less than 1e-4.
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(out[i + c], 0.3f, 2e-3f) << int(cfa[0]) << " " << i / 4 << " " << c;
            ASSERT_EQ(out[i + 3], 1.0f);
        }
    }
}

TEST_F(RawDevelopTest, GreyXTransDevelopsToGrey) {
    for (std::uint8_t orientation : {0, 6}) {
        RawInput in = level_sensor(75, 50, [](auto, auto) { return 0.3f; }, testing::kXTrans, SensorLayout::XTrans);
        in.crop = {4, 1, 67, 45};
        in.orientation = orientation;
        const auto out = develop(context(), in);
        // The passes' modules were compiled with the build: nothing compiles at run time.
        EXPECT_EQ(gpu::spirv_cache_stats().compiled, 0u);
        // Orientation 6 swaps the sides to 45 by 67, but the number of floats stays the same.
        ASSERT_EQ(out.size(), 67u * 45 * 4);
        for (std::size_t i = 0; i < out.size(); i += 4)
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(out[i + c], 0.3f, 2e-3f) << i / 4 << " " << c;
    }
}

TEST_F(RawDevelopTest, XTransRampHasNoSeamsAcrossBlocksAndTiles) {
    // One row of 2049 pixels climbs from 0.1 to 0.5096, with neighbours only 2e-4 apart. The
    // tolerance is 15 such steps, so this looks for jumps at the edges; exact placement is checked
    // by the orientation test further down.
    RawInput in = level_sensor(2049, 8, [](std::uint32_t x, std::uint32_t y) { return 0.1f + x * 2e-4f + y * 1e-3f; },
                               testing::kXTrans, SensorLayout::XTrans);
    const auto out = develop(context(), in);
    ASSERT_EQ(out.size(), 2049u * 8 * 4);
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 2049; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[(y * 2049 + x) * 4 + c], 0.1f + x * 2e-4f + y * 1e-3f, 3e-3f) << x << "," << y << " " << c;
}

TEST_F(RawDevelopTest, NoSeamsAtBlockAndTileEdges) {
    // 2049 wide: four 512 blocks and a one-pixel tile beyond 2048. A gentle ramp with an
    // orientation that also turns the blocks.
    for (std::uint8_t orientation : {0, 2}) {
        RawInput in = level_sensor(2049, 6, [](std::uint32_t x, std::uint32_t y) { return 0.1f + x * 2e-4f + y * 1e-3f; });
        in.orientation = orientation;
        const auto out = develop(context(), in);
        ASSERT_EQ(out.size(), 2049u * 6 * 4);
        for (std::uint32_t y = 0; y < 6; ++y)
            for (std::uint32_t x = 0; x < 2049; ++x) {
                // Orientation 2 is a half turn, so output pixel (0, 0) must show sensor pixel
                // (2048, 5), whose level is 0.1 + 0.4096 + 0.005 = 0.5146.
                const std::uint32_t sx = orientation == 2 ? 2048 - x : x, sy = orientation == 2 ? 5 - y : y;
                const float expected = 0.1f + sx * 2e-4f + sy * 1e-3f;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out[(y * 2049 + x) * 4 + c], expected, 2e-3f) << x << "," << y << " " << c;
            }
    }
}

TEST_F(RawDevelopTest, TurnedOutputShowsTheSensorUpright) {
    // The level depends on x alone, so after the turn it may change only from row to row.
    RawInput in = level_sensor(40, 30, [](std::uint32_t x, std::uint32_t) { return 0.05f + x * 0.01f; });
    in.orientation = 5;  // turned 90° clockwise: sensor x runs down the output
    auto prepared = RawDevelop::prepare(in);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->width, 30u);
    EXPECT_EQ(prepared->height, 40u);
    const auto out = read_floats(context(), RawDevelop::run_all(context(), *prepared));
    // Output row dy shows sensor column dy: row 20 must read 0.25. Any output column would do,
    // since it picks the sensor row; the + 1 takes green.
    for (std::uint32_t dy = 0; dy < 40; ++dy)
        EXPECT_NEAR(out[(dy * 30 + 7) * 4 + 1], 0.05f + dy * 0.01f, 2e-3f) << dy;
}

// Every turn and mirror places each developed pixel where the upright development has it, to the
// bit, also across blocks (the sensor is wider than one) and with a clipped patch.
TEST_F(RawDevelopTest, EveryOrientationMovesTheUprightPixels) {
    RawInput probe = make_input(SensorLayout::Bayer, 2, 2, [](auto, auto, int) { return 0; });
    // The 530 columns make two blocks, 512 and 18 wide. The clipped patch covers columns 501 to
    // 514 and so lies across their border, where reconstruction needs values from both sides.
    RawInput in = make_input(SensorLayout::Bayer, 530, 70, [&](std::uint32_t x, std::uint32_t y, int colour) {
        if (x > 500 && x < 515 && y > 20 && y < 40) return std::uint16_t{16383};
        // The colour shifts the phase of the sine and the modulo term adds fine texture, so a
        // misplaced pixel or a mixed-up channel is unlikely to match by chance.
        const float level = 0.2f + 0.1f * std::sin(x * 0.2f + colour) * std::cos(y * 0.3f) + ((x * 7 + y * 13) % 11) * 0.004f;
        return raw_for(probe, colour, level);
    });
    // This upright result is the reference for all seven turns, so it has to be made before the
    // loop changes the orientation.
    const auto upright = develop(context(), in);
    for (std::uint8_t orientation = 1; orientation <= 7; ++orientation) {
        in.orientation = orientation;
        const auto turned = develop(context(), in);
        const auto [w, h] = oriented_size(orientation, in.width, in.height);
        ASSERT_EQ(turned.size(), upright.size());
        // The map leads from an output pixel to the sensor pixel it shows. As the crop is the
        // whole sensor, that position also indexes the upright image, with in.width as its row
        // length.
        const OrientationMap map = orientation_map(orientation, in.crop);
        // Mismatches are counted and reported once per orientation, as one wrong turn could
        // otherwise print a failure for nearly every float. The comparison is exact, so a NaN
        // counts as wrong too.
        std::size_t wrong = 0;
        for (std::uint32_t dy = 0; dy < h; ++dy)
            for (std::uint32_t dx = 0; dx < w; ++dx) {
                const auto [sx, sy] = map.apply(dx, dy);
                for (int k = 0; k < 4; ++k)
                    wrong += turned[(std::size_t{dy} * w + dx) * 4 + k] != upright[(std::size_t(sy) * in.width + std::size_t(sx)) * 4 + k];
            }
        EXPECT_EQ(wrong, 0u) << "orientation " << int(orientation);
    }
}

TEST_F(RawDevelopTest, ClippedGreenIsReconstructed) {
    auto patch = [](std::uint32_t x, std::uint32_t y) { return x >= 40 && x < 70 && y >= 30 && y < 60; };
    RawInput probe = make_input(SensorLayout::Bayer, 2, 2, [](auto, auto, int) { return 0; });
    // Green is clipped inside the patch while red and blue stay well below white: 0.9 needs 0.45
    // of the raw range for red and 0.6 for blue. They rise from 0.7 to 0.9 there, which is the
    // hint from which green can be rebuilt.
    RawInput in = make_input(SensorLayout::Bayer, 110, 90, [&](std::uint32_t x, std::uint32_t y, int c) {
        if (c == 1) return patch(x, y) ? std::uint16_t(16383) : raw_for(probe, 1, 0.95f);
        return raw_for(probe, c, patch(x, y) ? 0.9f : 0.7f);
    });
    const auto out = develop(context(), in);
    // Pixel (55, 45) is in the middle of the patch. Green and red outside stand at 0.95 / 0.7 =
    // 1.357, and 0.9 times that is about 1.22, inside the bounds below.
    const float* centre = &out[(45 * 110 + 55) * 4];
    EXPECT_GT(centre[1], 1.05f);  // above the clipped level, towards 0.9 · 0.95 / 0.7
    EXPECT_LT(centre[1], 1.3f);
    EXPECT_NEAR(centre[0], 0.9f, 0.01f);
    // Far from the patch nothing may change: (10, 10) keeps its unclipped green.
    EXPECT_NEAR(out[(10 * 110 + 10) * 4 + 1], 0.95f, 0.01f);
}

TEST_F(RawDevelopTest, RepairedHotPixelLeavesNoMark) {
    RawInput in = level_sensor(60, 40, [](auto, auto) { return 0.02f; });
    // Column 30 and row 20 are both even, which makes this a red site. Its neighbours of the same
    // colour hold 671, the raw value of 0.02, so the sample stands far out.
    in.samples[20 * 60 + 30] = 16383;
    // Repair writes into the samples, so it has to come before development, which would otherwise
    // blend the hot value into the pixels around it.
    defects::repair(in.samples, defects::detect(in));
    const auto out = develop(context(), in);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[(20 * 60 + 30) * 4 + c], 0.02f, 1e-3f);
}

TEST_F(RawDevelopTest, SteppedDevelopmentEqualsRunningAllAtOnce) {
    RawInput in = level_sensor(1100, 530, [](std::uint32_t x, std::uint32_t y) {
        return 0.2f + 0.1f * std::sin(x * 0.05f) * std::cos(y * 0.07f) + ((x * 7 + y * 13) % 11) * 0.002f;
    });
    auto prepared = RawDevelop::prepare(in);
    ASSERT_TRUE(prepared);
    // 1100 needs three columns of blocks (512, 512, 76) and 530 two rows (512, 18).
    ASSERT_EQ(prepared->blocks.size(), 6u);
    const auto all = read_floats(context(), RawDevelop::run_all(context(), *prepared));

    auto stepped = RawDevelop::start(context(), *prepared);
    ASSERT_TRUE(stepped.has_engine());
    // The deadline turns a device that never finishes into a failure instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t last = 0;
    while (!stepped.poll_step(context(), 0)) {
        // The difference is unsigned, so a position that moved backwards would wrap to a huge
        // value and fail as well.
        ASSERT_LE(stepped.next_block() - last, 1u);  // n = 0 submits one block
        last = stepped.next_block();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(stepped.next_block(), 6u);
    // Polling again after the end must keep answering true and is harmless.
    EXPECT_TRUE(stepped.poll_step(context(), 4));
    auto pipeline = pipeline_from_stepped_development(context(), stepped);
    ASSERT_TRUE(pipeline);
    // The floats must match exactly. They are read after the pipeline has been built from the
    // stepped development, so the output has to remain available after that call.
    EXPECT_EQ(read_floats(context(), *stepped.output()), all);
}

TEST_F(RawDevelopTest, FourBlocksPerPoll) {
    RawInput in = level_sensor(1100, 530, [](auto, auto) { return 0.25f; });
    auto prepared = RawDevelop::prepare(in);
    ASSERT_TRUE(prepared);
    auto stepped = RawDevelop::start(context(), std::move(*prepared));
    // Six blocks do not fit into one batch of four, so the first poll cannot be the last.
    EXPECT_FALSE(stepped.poll_step(context(), 4));
    EXPECT_EQ(stepped.next_block(), 4u);
    // The batch may still run: either nothing more is submitted, or the last two blocks are.
    while (!stepped.poll_step(context(), 4)) EXPECT_EQ(stepped.next_block(), 4u);
    // A poll that answers false must have left the position at 4, so the poll that submits the
    // last two blocks has to answer true itself.
    EXPECT_EQ(stepped.next_block(), 6u);
    auto pipeline = pipeline_from_stepped_development(context(), stepped);
    ASSERT_TRUE(pipeline);
}

// Textured sensor data with noise and a clipped patch, over several blocks: the development's bytes
// must stay those of the first GPU development however its passes are scheduled.
TEST_F(RawDevelopTest, DevelopedBytesStayTheSame) {
    // The hashes cover exact float results, which may differ between devices in the last bits, so
    // they are compared on the software device alone.
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    struct Case {
        const char* name;
        SensorLayout layout;
        std::uint32_t width, height;
        std::uint64_t hash;
        std::array<std::uint8_t, 36> cfa = testing::bayer(0, 1, 1, 2);
        std::uint8_t orientation = 0;
        SensorRect crop{};  // empty: the whole sensor
    };
    // The sizes give six blocks for the first case and two for the second. The third has a crop of
    // 611 by 533 that is turned to 533 by 611, which takes two blocks each way.
    const Case cases[] = {
        {"Bayer", SensorLayout::Bayer, 1100, 560, 3086675008436222372ull},
        {"X-Trans", SensorLayout::XTrans, 560, 260, 9357508365775487897ull},
        // Green first, a crop at odd offsets and a turn: the pattern's phase differs from the blocks'.
        {"Bayer GBRG turned", SensorLayout::Bayer, 620, 540, 3033867062996893937ull, testing::bayer(1, 2, 0, 1), 6, {3, 1, 611, 533}},
    };
    for (const auto& c : cases) {
        RawInput probe = make_input(SensorLayout::Bayer, 2, 2, [](auto, auto, int) { return 0; });
        RawInput in = make_input(
            c.layout, c.width, c.height,
            [&](std::uint32_t x, std::uint32_t y, int colour) {
                const bool clipped = x > 300 && x < 340 && y > 100 && y < 130;
                // Unclipped levels stay between 0.05 and 0.298, clear of both black and clipping.
                // The hashes depend on this formula and on the patch above, so changing either
                // changes them.
                const float level = 0.15f + 0.1f * std::sin(x * 0.09f + colour) * std::cos(y * 0.05f) +
                                    ((x * 7 + y * 13 + colour * 5) % 17) * 0.003f;
                return clipped ? std::uint16_t{16383} : raw_for(probe, colour, level);
            },
            c.cfa);
        if (c.crop.width != 0) in.crop = c.crop;
        in.orientation = c.orientation;
        EXPECT_EQ(irisel::testing::pixel_hash(develop(context(), in)), c.hash) << c.name;
    }
}

}  // namespace raw_develop_test
}  // namespace irisel::raw
