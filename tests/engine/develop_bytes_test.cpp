// The passes of a JPEG's way through the engine keep their output bytes while they are made
// faster: the 8-bit input transform, the develop pass (at its defaults, with every adjustment
// that has a switch of its own, and with the analyses) and the 8-bit export read-back, each over
// several small tiles, against the fingerprint the first implementation gave.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/buffer/input_buffer.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/readback/readback.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"
#include "pixel_hash.hpp"

namespace irisel {
namespace develop_bytes_test {

using irisel::testing::GpuTest;
using Parameters = vantrel_core::edit::DevelopParameters;
using pipeline::Pipeline;

class DevelopBytesTest : public GpuTest {};

// Tiles of 128 split the picture into 3 x 2, with a last column of 44 pixels and a last row of 62,
// so partial tiles are covered too.
constexpr std::uint32_t kWidth = 300, kHeight = 190, kTile = 128;

// Gradients with noise, a few pure blacks and whites, and the extremes of each channel.
RgbaImage8 photo_bytes() {
    RgbaImage8 image(kWidth, kHeight);
    // The fixed seed repeats the same picture in each run. The fingerprints below depend on it,
    // and also on the standard library, because the C++ standard doesn't fix the sequence that
    // uniform_int_distribution makes.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            auto* p = &image.samples[(std::size_t{y} * kWidth + x) * 4];
            const int base[3] = {static_cast<int>(x * 255 / kWidth), static_cast<int>(y * 255 / kHeight),
                                 static_cast<int>((x + y) * 255 / (kWidth + kHeight))};
            // Draws one noise value per channel, row by row. Adding, dropping or reordering a draw
            // shifts all later pixels and changes the fingerprints.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(base[c] + noise(random), 0, 255));
            p[3] = 255;
            // Every 37th column alternates between black and white by row. It overwrites the noisy
            // values after they are drawn, so the random sequence goes on undisturbed.
            if (x % 37 == 0) p[0] = p[1] = p[2] = (y % 2) ? 255 : 0;
        }
    return image;
}

// Packs four bytes, one RGBA pixel, into each float so that the hash for float pixels can be
// reused. The floats serve as bit containers only; up to three bytes left over at the end would be
// ignored.
std::uint64_t bytes_hash(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return irisel::testing::pixel_hash(words);
}

pipeline::Image uploaded(const GpuContext& context) {
    auto input = buffer::InputBuffer::from_image(context, photo_bytes(), kTile);
    EXPECT_TRUE(input.has_value());
    return std::make_shared<buffer::InputBuffer>(std::move(*input));
}

TEST_F(DevelopBytesTest, InputTransformBytesStayTheSame) {
    // Other devices may round differently in the last bit, and a fingerprint allows no tolerance.
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    const auto input = uploaded(context());
    EXPECT_EQ(irisel::testing::pixel_hash(irisel::testing::read_floats(context(), *input)), 12006656934698262876ull);
}

// Sets many adjustments at once. Clarity and dehaze are left to the case that adds them. Four
// fingerprints depend on these values: two develop cases and both exports.
Parameters every_switch() {
    Parameters p;
    p.exposure = 0.4f;
    p.contrast = 1.15f;
    p.highlights = -0.4f;
    p.shadows = 0.3f;
    p.gamma = 1.2f;
    p.saturation = 1.1f;
    p.vibrance = 0.3f;
    p.color_depth = 0.2f;
    p.blue_depth = 0.1f;
    p.vignette_amount = -0.5f;
    p.grain_amount = 0.3f;
    // The ends stay in place and 0.4 is raised to 0.5, so the curve isn't a straight line.
    p.tone_curve.master.points = {{0, 0}, {0.4f, 0.5f}, {1, 1}};
    return p;
}

TEST_F(DevelopBytesTest, DevelopedBytesStayTheSame) {
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    Parameters gamma_only;
    gamma_only.gamma = 0.8f;
    // Positive highlights, where every_switch has negative ones. The negative vibrance further
    // down completes the pair for that adjustment in the same way.
    Parameters bright_highlights;
    bright_highlights.highlights = 0.5f;
    bright_highlights.temperature = 0.2f;
    Parameters analyses = every_switch();
    analyses.clarity = 0.3f;
    analyses.dehaze = 0.2f;
    Parameters bands;
    bands.color_bands.hue[2] = 0.5f;
    bands.hue_shift = 20.0f;
    bands.vibrance = -0.2f;
    struct Case {
        const char* name;
        Parameters parameters;
        std::uint64_t hash;
    };
    // The fingerprint of the defaults equals that of the untouched input in the test above: with
    // its default parameters the develop pass changes no bit.
    const Case cases[] = {
        {"defaults", Parameters{}, 12006656934698262876ull},
        {"every switch", every_switch(), 17018528101549604530ull},
        {"gamma only", gamma_only, 10890919742978438723ull},
        {"bright highlights", bright_highlights, 2874053155002595272ull},
        {"clarity and dehaze", analyses, 1822427021799126599ull},
        {"colour bands", bands, 17994164804022425404ull},
    };
    for (const auto& c : cases) {
        // Each case gets a new pipeline and a new upload, so nothing carries over from the case
        // before.
        Pipeline p(context(), uploaded(context()));
        p.add_modifier(pipeline::stages::develop());
        p.set_parameters(c.parameters);
        EXPECT_EQ(irisel::testing::pixel_hash(irisel::testing::read_floats(context(), *p.render(false).image)), c.hash)
            << c.name;
    }
}

TEST_F(DevelopBytesTest, ExportedBytesStayTheSame) {
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    Pipeline p(context(), uploaded(context()));
    p.add_modifier(pipeline::stages::develop());
    p.set_parameters(every_switch());
    // Rendered once and read back twice, so the two fingerprints differ through the output space
    // alone.
    const auto out = p.render(false);
    // In the order of the spaces below: sRGB first, then Display P3.
    const std::uint64_t expected[] = {11482887212952483036ull, 10173591441010997329ull};
    const OutputSpace spaces[] = {OutputSpace::srgb, OutputSpace::display_p3};
    for (int s = 0; s < 2; ++s) {
        const auto image = readback::texture_to_image(*out.image, context(), spaces[s]);
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, kWidth);
        ASSERT_EQ(image->height, kHeight);
        EXPECT_EQ(bytes_hash(image->samples), expected[s]) << s;
    }
}

// Tall tiles come back in pieces from the top down: the same pixels whatever the split into
// tiles and pieces, and each count of finished rows announced holds those rows for good.
TEST_F(DevelopBytesTest, ExportedBytesDoNotDependOnTheSplit) {
    // 2300 rows are more than one tile of 2048, and 700 columns need three tiles of 256.
    constexpr std::uint32_t w = 700, h = 2300;
    RgbaImage8 tall(w, h);
    // A row has 700 x 4 = 2800 bytes, so each row shifts the pattern by a further 13. Rows repeat
    // only after 251 of them, so a piece of 256 or 1024 rows put in the wrong place shows up as
    // different bytes.
    for (std::size_t i = 0; i < tall.samples.size(); ++i)
        tall.samples[i] = static_cast<std::uint8_t>((i * 7 + (i / 2800) * 13) % 251);
    auto small_tiles = buffer::InputBuffer::from_image(context(), tall, 256);
    ASSERT_TRUE(small_tiles.has_value());
    const auto reference = readback::texture_to_image(*small_tiles, context(), OutputSpace::srgb);
    ASSERT_TRUE(reference.has_value());
    ASSERT_EQ(reference->samples.size(), tall.samples.size());
    // The tile size and the row counts expected from it. A tile of 2048 rows arrives in two pieces
    // of 1024, and the remaining 252 rows follow. Tiles of 256 arrive whole, one row of tiles at a
    // time: eight times 256, then 252.
    const std::pair<std::uint32_t, std::vector<std::uint32_t>> splits[] = {
        {2048u, {1024, 2048, 2300}},
        {256u, {256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2300}},
    };
    for (const auto& [tile, announced] : splits) {
        auto input = buffer::InputBuffer::from_image(context(), tall, tile);
        ASSERT_TRUE(input.has_value());
        std::vector<std::uint8_t> samples(tall.samples.size());
        std::vector<std::uint32_t> counts;
        // The callback compares the rows announced so far while the read is still going on. A
        // count that came before its rows were written would find zeros in the buffer.
        const bool read = readback::texture_into(*input, context(), OutputSpace::srgb, samples, [&](std::uint32_t rows) {
            counts.push_back(rows);
            EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + std::size_t{rows} * w * 4, reference->samples.begin()))
                << "tiles of " << tile << ", rows " << rows;
        });
        ASSERT_TRUE(read);
        EXPECT_EQ(counts, announced) << "tiles of " << tile;
        // Checks everything again after the read, in case a later piece wrote over rows that had
        // already been announced.
        EXPECT_TRUE(samples == reference->samples) << "tiles of " << tile;
    }
}

}  // namespace develop_bytes_test
}  // namespace irisel
