// Uploads on lavapipe with images that cross the 2048-pixel tile border.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "base/half.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/buffer/tiled_upload.hpp"
#include "engine/gpu/spirv_cache.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel::buffer {
namespace input_buffer_test {

using irisel::testing::GpuTest;

// The whole image as half-float bits, stitched from its tiles.
std::vector<std::uint16_t> read_halves(const GpuContext& context, const InputBuffer& input) {
    // Four halves per pixel, row after row without padding, so two buffers cut into different
    // tiles compare equal exactly when all their pixels do.
    std::vector<std::uint16_t> out(std::size_t{input.size.width} * input.size.height * 4);
    for (const auto& tile : input.tiles) {
        auto bytes = readback::copy_texture_bytes(context, tile.texture);
        // EXPECT and an early return, since gtest's ASSERT macros need a function that returns
        // void. The caller then gets an empty vector and has to notice it.
        EXPECT_TRUE(bytes);
        if (!bytes) return {};
        // Each tile row is tightly packed at 8 bytes a pixel and lands at its absolute place. For
        // the tile at x 2048 of a 2049-pixel-wide image, row 1 starts at element (1 * 2049 + 2048)
        // * 4 = 16388.
        for (std::uint32_t y = 0; y < tile.height(); ++y)
            std::memcpy(&out[(std::size_t{tile.origin[1] + y} * input.size.width + tile.origin[0]) * 4],
                        bytes->bytes.data() + std::size_t{y} * tile.width() * 8, std::size_t{tile.width()} * 8);
    }
    return out;
}

// Works on the magnitude and puts the sign back, because pow of a negative number with a
// fractional exponent is NaN. It is computed on the CPU in double, so the tests don't judge the
// shader by its own arithmetic.
double linear_to_srgb(double x) {
    double a = std::fabs(x);
    double e = a <= 0.0031308 ? a * 12.92 : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055;
    return std::copysign(e, x);
}

double srgb_to_linear(double x) {
    double a = std::fabs(x);
    double l = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return std::copysign(l, x);
}

// 2049 × 4: every 8-bit value in every channel, on both sides of the tile border.
RgbaImage8 all_values_image() {
    // The casts wrap modulo 256. 7 is odd, so i * 7 + 3 passes through all 256 values in 256
    // pixels, while i / 3 takes 768. As 2049 is 8 * 256 + 1, each row starts one red value after
    // the row above.
    RgbaImage8 image(2049, 4);
    for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
        image.samples[i * 4 + 0] = static_cast<std::uint8_t>(i);
        image.samples[i * 4 + 1] = static_cast<std::uint8_t>(i * 7 + 3);
        image.samples[i * 4 + 2] = static_cast<std::uint8_t>(255 - i);
        image.samples[i * 4 + 3] = static_cast<std::uint8_t>(i / 3);
    }
    return image;
}

class InputUpload : public GpuTest {};

// Checks the default cut against the source values first, then uses its bits as the reference for
// the other cuts. A wrong reference therefore stops the test before anything is compared with it.
TEST_F(InputUpload, EveryEightBitValueSurvivesForAnyTileSplit) {
    auto image = all_values_image();
    auto whole = InputBuffer::from_image(context(), image);
    ASSERT_TRUE(whole);
    // 2049 columns give one tile of 2048 and one of a single column; the 4 rows fit in both.
    ASSERT_EQ(whole->tiles.size(), 2u);
    EXPECT_EQ(whole->tiles[1].origin, (std::array<std::uint32_t, 2>{2048, 0}));
    EXPECT_EQ(whole->tiles[1].width(), 1u);
    EXPECT_EQ(whole->tiles[0].texture.label(), "working_buffer");
    EXPECT_EQ(whole->tiles[0].texture.format(), gpu::TextureFormat::rgba16float);
    EXPECT_EQ(whole->size, (ImageSize{2049, 4}));
    EXPECT_EQ(whole->full_size, (ImageSize{2049, 4}));
    EXPECT_EQ(whole->tile_size, 2048u);
    auto reference = read_halves(context(), *whole);

    for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
        for (int c = 0; c < 3; ++c) {
            double linear = base::half_to_float(reference[i * 4 + c]);
            // Rounding to the nearest step undoes the dither as long as it stays under half a
            // step: for 100, anything encoded between 99.5 / 255 and 100.5 / 255 comes back as
            // 100.
            long v = std::lround(linear_to_srgb(linear) * 255.0);
            ASSERT_EQ(v, image.samples[i * 4 + c]) << "pixel " << i << " channel " << c;
        }
        // Alpha is neither dithered nor decoded.
        float alpha = base::half_to_float(reference[i * 4 + 3]);
        // Halves between 0.5 and 1 are 1/2048 apart, so the tolerance is one half-float step at
        // the top of the range.
        ASSERT_NEAR(alpha, image.samples[i * 4 + 3] / 255.0f, 1.0f / 2048.0f);
    }
    // Cut differently, the same bits at every pixel: the dither depends on the absolute position only.
    for (std::uint32_t tile : {7u, 1000u, 4096u}) {
        // 7 cuts the width into 293 tiles, 1000 into three, and 4096 leaves the image whole.
        auto split = InputBuffer::from_image(context(), image, tile);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->tiles.size(), tile_rects(2049, 4, tile).size());
        ASSERT_EQ(read_halves(context(), *split), reference) << "tile size " << tile;
    }
}

// The same images go up in one call and through TiledUpload, and the two results have to agree in
// geometry and in every bit.
TEST_F(InputUpload, ATiledUploadGivesTheTilesOfTheWholeOneStepByStep) {
    const auto image8 = all_values_image();
    RgbaImage16 image16(300, 5);
    // 977 is odd, so the 6000 samples are all different; the product wraps at 65536, for example
    // 68 * 977 = 66436 becomes 900.
    for (std::size_t i = 0; i < image16.samples.size(); ++i) image16.samples[i] = static_cast<std::uint16_t>(i * 977 % 65536);
    // Three tiles here (1000, 1000 and 49 columns) and five of up to 64 columns for the 16-bit
    // image, so the stepping cases have tiles to stop between.
    auto whole8 = InputBuffer::from_image(context(), image8, 1000);
    auto whole16 = InputBuffer::from_image(context(), image16, 64);
    ASSERT_TRUE(whole8 && whole16);

    // The upload is held by value because stepping changes it and finish consumes it. The whole is
    // only a reference, so whole8 and whole16 must outlive the cases.
    struct Case {
        TiledUpload upload;
        const InputBuffer& whole;
        std::size_t steps_before_finish;
    };
    // 99 is more than any tile count here, so the first case ends through done() and calls finish
    // with nothing left. The second leaves three of its five tiles to finish, the third all five.
    Case cases[] = {
        {TiledUpload(context(), image8, 1000), *whole8, 99},  // every tile by a step
        {TiledUpload(context(), image16, 64), *whole16, 2},   // two steps, the rest at once
        {TiledUpload(context(), image16, 64), *whole16, 0},
    };
    for (auto& c : cases) {
        const std::size_t tiles = c.whole.tiles.size();
        EXPECT_EQ(c.upload.size(), c.whole.size);
        std::size_t steps = 0;
        while (steps < c.steps_before_finish && !c.upload.done()) {
            const bool last = c.upload.step(context());
            ++steps;
            // The return value is true just for the step that uploads the last tile: false, false,
            // true for three tiles.
            EXPECT_EQ(last, steps == tiles);
        }
        // finish is called on an rvalue and the upload isn't used after it.
        auto stepped = std::move(c.upload).finish(context());
        // Fatal, because the loop below indexes both tile lists with the same count.
        ASSERT_EQ(stepped.tiles.size(), tiles);
        EXPECT_EQ(stepped.size, c.whole.size);
        EXPECT_EQ(stepped.full_size, c.whole.full_size);
        EXPECT_EQ(stepped.tile_size, c.whole.tile_size);
        for (std::size_t t = 0; t < tiles; ++t) EXPECT_EQ(stepped.tiles[t].origin, c.whole.tiles[t].origin);
        EXPECT_EQ(read_halves(context(), stepped), read_halves(context(), c.whole)) << c.steps_before_finish;
    }
}

TEST_F(InputUpload, UsesTheShadersCompiledAtBuildTime) {
    // Only differences are compared, as other tests in the same process may have moved the
    // counters already.
    auto before = gpu::spirv_cache_stats();
    ASSERT_TRUE(InputBuffer::from_image(context(), RgbaImage8(3, 3)));
    ASSERT_TRUE(InputBuffer::from_image(context(), RgbaImage16(3, 3)));
    auto after = gpu::spirv_cache_stats();
    EXPECT_EQ(after.compiled, before.compiled);
    // One hit for the 8-bit upload and one for the 16-bit one. With the compiled count unchanged,
    // neither needed a compile at run time.
    EXPECT_EQ(after.hits, before.hits + 2);
}

TEST_F(InputUpload, DitherSpreadsValuesWithinTheirStep) {
    // A flat grey must not come back flat: that is what keeps later gains from banding.
    RgbaImage8 image(64, 4);
    std::fill(image.samples.begin(), image.samples.end(), std::uint8_t{100});
    auto input = InputBuffer::from_image(context(), image);
    ASSERT_TRUE(input);
    auto halves = read_halves(context(), *input);
    std::set<std::uint16_t> distinct;
    // Red alone is collected, by bit pattern. Without dither all 256 pixels would give a single
    // entry.
    for (std::size_t i = 0; i < halves.size(); i += 4) distinct.insert(halves[i]);
    EXPECT_GT(distinct.size(), 4u);
    for (auto h : distinct) {
        double encoded = linear_to_srgb(base::half_to_float(h));
        // Half an 8-bit step to either side: the values spread, yet each still rounds back to 100.
        EXPECT_NEAR(encoded, 100.0 / 255.0, 0.5 / 255.0);
    }
}

TEST_F(InputUpload, SixteenBitExtremesStayInRangeAndAlphaPassesThrough) {
    RgbaImage16 image(2049, 2);
    for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
        // White and black alternate between red and green. The width is odd, so the pattern shifts
        // by one on the second row and forms a checkerboard; both extremes meet different dither
        // positions.
        bool white = i % 2 == 0;
        image.samples[i * 4 + 0] = white ? 65535 : 0;
        image.samples[i * 4 + 1] = white ? 0 : 65535;
        image.samples[i * 4 + 2] = static_cast<std::uint16_t>(i * 31);
        // 32768 / 65535 lies just above one half and rounds to 0.5 as a half float, while 65535
        // gives exactly 1.
        image.samples[i * 4 + 3] = white ? 32768 : 65535;
    }
    auto input = InputBuffer::from_image(context(), image);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->tiles.size(), 2u);
    auto halves = read_halves(context(), *input);
    // The lowest linear value accepted for white: 0.46 of a 16-bit step below 1 in encoded terms,
    // then decoded.
    const double lowest_white = srgb_to_linear(1.0 - 0.46 / 65535.0);
    for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
        bool white = i % 2 == 0;
        float one = base::half_to_float(halves[i * 4 + (white ? 0 : 1)]);
        float zero = base::half_to_float(halves[i * 4 + (white ? 1 : 0)]);
        ASSERT_LE(one, 1.0f);
        // The bound is rounded to a half as the texture does it, and 1e-3 leaves about two more
        // half-float steps below 1.
        ASSERT_GE(one, base::half_to_float(base::float_to_half(static_cast<float>(lowest_white))) - 1e-3f);
        ASSERT_GE(zero, 0.0f);
        // Near black the curve is linear, so 0.46 of a step decodes to 0.46 / 65535 / 12.92, about
        // 5.4e-7, which is under the limit.
        ASSERT_LT(zero, 1e-6f);
        double blue = linear_to_srgb(base::half_to_float(halves[i * 4 + 2])) * 65535.0;
        // About 64 of the 65535 steps. A half has 11 significant bits and can't hold every 16-bit
        // value, so equality isn't possible here.
        ASSERT_NEAR(blue, image.samples[i * 4 + 2], 65535.0 / 1024.0);
        float alpha = base::half_to_float(halves[i * 4 + 3]);
        ASSERT_EQ(alpha, base::half_to_float(base::float_to_half(image.samples[i * 4 + 3] / 65535.0f)));
    }
}

TEST_F(InputUpload, LinearFloatsAreStoredAsTheyAre) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Picked for the edges of the half format: ±values beyond its largest finite number 65504, a
    // tiny value in its subnormal range, negative zero, NaN, and a third that has to be rounded.
    const std::vector<float> values = {-0.5f, 100000.0f, nan, 1e-7f, -0.0f, 3.25f, 1.0f / 3.0f, -70000.0f};
    RgbaImageF32 image(2049, 3);
    // Every fifth sample is doubled. 5 and 8 share no factor, so each value turns up both plain
    // and doubled within 40 samples, for example -0.5 at index 0 and -1 at index 24.
    for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = values[i % values.size()] * (i % 5 == 4 ? 2 : 1);
    auto input = InputBuffer::upload_linear(context(), image);
    ASSERT_EQ(input.tiles.size(), 2u);
    EXPECT_EQ(input.size, (ImageSize{2049, 3}));
    auto halves = read_halves(context(), input);
    // read_halves returns nothing after a failed copy, and the loop below would then pass without
    // checking a value.
    ASSERT_EQ(halves.size(), image.samples.size());
    for (std::size_t i = 0; i < halves.size(); ++i) {
        float v = image.samples[i];
        // NaN has many bit patterns, so only its being NaN is compared. The other branch compares
        // bits, which also tells -0 from 0.
        if (std::isnan(v)) {
            ASSERT_TRUE(std::isnan(base::half_to_float(halves[i])));
        } else {
            ASSERT_EQ(halves[i], base::float_to_half(v)) << i << " " << v;
        }
    }
    // Two results written out by hand, so the test doesn't rest on float_to_half alone.
    EXPECT_EQ(base::half_to_float(halves[0]), -0.5f);
    EXPECT_EQ(base::half_to_float(halves[1]), std::numeric_limits<float>::infinity());
}

TEST_F(InputUpload, EmptyBuffersHaveZeroedTilesAndEmptyImagesNoTiles) {
    auto input = InputBuffer::empty(context(), 2049, 3);
    ASSERT_EQ(input.tiles.size(), 2u);
    EXPECT_EQ(input.size, (ImageSize{2049, 3}));
    for (auto h : read_halves(context(), input)) ASSERT_EQ(h, 0);

    // One zero side is enough to make the image empty, and the size is then reported as 0 × 0
    // instead of 0 × 5.
    auto none = InputBuffer::from_image(context(), RgbaImage8(0, 5));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->tiles.empty());
    EXPECT_EQ(none->size, (ImageSize{0, 0}));
    EXPECT_EQ(none->full_size, (ImageSize{0, 0}));
    EXPECT_TRUE(InputBuffer::upload_linear(context(), RgbaImageF32(7, 0)).tiles.empty());
}

// What an 8-bit output pass does: encode and store to rgba8unorm.
constexpr std::string_view kEncode8 = R"(
layout(local_size_x = 16, local_size_y = 16) in;
layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1, rgba8) uniform writeonly image2D target;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    vec4 c = texelFetch(source, p, 0);
    imageStore(target, p, vec4(display_encode(c.rgb), c.a));
}
)";

// The full round trip: upload with dither, encode on the GPU, store as 8 bits, read back. Equality
// holds only if the dither stays within half a step in all colour channels and alpha is left
// alone.
TEST_F(InputUpload, EightBitValuesComeBackThroughAnEncodingPassAndReadBack) {
    auto image = all_values_image();
    auto input = InputBuffer::from_image(context(), image);
    ASSERT_TRUE(input);
    // kEncode8 calls display_encode without defining it, and GLSL wants a declaration before the
    // call, so color_common comes first. The two entries mirror bindings 0 and 1 of the shader.
    auto k = irisel::testing::kernel(context(), "encode8", {glsl::color_common, kEncode8},
                                     {irisel::testing::texture_entry(0),
                                      irisel::testing::storage_texture_entry(1, gpu::TextureFormat::rgba8unorm)});
    for (const auto& tile : input->tiles) {
        // The target has the size of the tile, as the shader uses one coordinate for both textures
        // and takes its bounds from the target.
        auto out = device().create_texture({"export", {tile.width(), tile.height(), 1}, 1, 1, gpu::TextureDimension::d2,
                                            gpu::TextureFormat::rgba8unorm,
                                            gpu::TextureUsage::copy_src | gpu::TextureUsage::storage_binding});
        auto encoder = device().create_command_encoder();
        auto pass = encoder.begin_compute_pass("export");
        pass.set_pipeline(k.pipeline);
        pass.set_bind_group(0, device().create_bind_group(
                                   {"export", k.layout, {{0, tile.texture.create_view()}, {1, out.create_view()}}}));
        // Rounds up to whole groups of 16: 2048 columns need 128 groups and a single column needs
        // one. Invocations past the edge return early in the shader.
        pass.dispatch_workgroups((tile.width() + 15) / 16, (tile.height() + 15) / 16);
        pass.end();
        queue().submit(encoder.finish());
        auto back = readback::copy_texture_to_buffer(context(), out);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, tile.width());
        for (std::uint32_t y = 0; y < tile.height(); ++y)
            for (std::uint32_t x = 0; x < tile.width(); ++x)
                for (int c = 0; c < 4; ++c) {
                    auto got = back->samples[(std::size_t{y} * tile.width() + x) * 4 + c];
                    // The readback is local to the tile, so the source column adds the tile's
                    // origin. The row needs no such shift, because all 4 rows lie in the first row
                    // of tiles.
                    auto want = image.samples[(std::size_t{y} * image.width + tile.origin[0] + x) * 4 + c];
                    ASSERT_EQ(got, want) << "x " << tile.origin[0] + x << " y " << y << " channel " << c;
                }
    }
}

TEST_F(InputUpload, ReadBackUnpadsRowsOfAnyWidth) {
    // Rows of 4, 256 and 260 bytes: below, equal to and just past 256, the row alignment WebGPU
    // asks of copies between textures and buffers.
    for (std::uint32_t width : {1u, 64u, 65u}) {
        auto texture = device().create_texture({"readback_source", {width, 3, 1}, 1, 1, gpu::TextureDimension::d2,
                                                gpu::TextureFormat::rgba8unorm,
                                                gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst});
        std::vector<std::uint8_t> pixels(std::size_t{width} * 3 * 4);
        // The width is part of the pattern, so data left over from another round wouldn't match.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + width);
        // Rows are handed over tightly packed at width * 4 bytes, the same form the readback has
        // to return.
        queue().write_texture({texture, 0, {}}, bytes_of(pixels), {0, width * 4, 3}, {width, 3, 1});
        auto image = readback::copy_texture_to_buffer(context(), texture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, 3u);
        EXPECT_EQ(image->samples, pixels) << width;
    }
}

}  // namespace input_buffer_test
}  // namespace irisel::buffer
