// The local stages whose passes were rescheduled for speed keep their output bytes: a textured,
// noisy picture over several small tiles through each stage, its fingerprint against the one the
// first implementation gave.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "engine/ops/lens/framing.hpp"
#include "engine/ops/lens/lens_correction.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"
#include "pixel_hash.hpp"

namespace irisel {
namespace stage_bytes_test {

using irisel::testing::GpuTest;
using pipeline::Pipeline;

class StageBytesTest : public GpuTest {};

// Builds the same picture on each call: the generator starts from a fixed seed, so the noise
// repeats exactly. The seed, the noise strength and the order of the draws all feed the pixels, so
// a change to one of them changes the input behind the stored hashes.
RgbaImageF32 textured(std::uint32_t w, std::uint32_t h) {
    RgbaImageF32 img = irisel::testing::test_picture(w, h);
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.04f);
    // Every fourth sample is alpha and stays as it is, without using up a random draw. The other
    // channels are held at zero or above after the noise is added.
    for (std::size_t i = 0; i < img.samples.size(); ++i)
        if (i % 4 != 3) img.samples[i] = std::max(0.0f, img.samples[i] + noise(random));
    return img;
}

struct Case {
    const char* name;
    // Adds one modifier to a new pipeline and sets its parameters.
    std::function<void(Pipeline&)> stage;
    std::uint64_t hash;
};

TEST_F(StageBytesTest, OutputBytesStayTheSame) {
    // The hashes match to the bit, so a device that rounds floats differently would not reproduce
    // them.
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    ops::lens::LensParameters lens;
    lens.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {0.5f, {1.002f, 1.0f, 0.998f}, 0.9f}, {1.0f, {1.01f, 1.006f, 1.003f}, 0.7f}};
    lens.perspective = {0.03f, 0.01f};
    const Case cases[] = {
        {"noise reduction",
         [](Pipeline& p) {
             p.add_modifier(pipeline::stages::noise_reduction());
             p.set_parameters(vantrel_core::edit::NoiseParameters{0.6f, 0.4f, 0.5f, 0.5f});
         },
         9975678377887820824ull},
        {"noise reduction, colour only (the RAW default)",
         [](Pipeline& p) {
             p.add_modifier(pipeline::stages::noise_reduction());
             p.set_parameters(vantrel_core::edit::NoiseParameters{0.0f, 0.5f, 0.25f, 0.5f});
         },
         11566730214323142783ull},
        {"noise reduction, luminance only",
         [](Pipeline& p) {
             p.add_modifier(pipeline::stages::noise_reduction());
             p.set_parameters(vantrel_core::edit::NoiseParameters{0.5f, 0.3f, 0.0f, 0.5f});
         },
         10661252285189200093ull},
        {"noise reduction, strongest colour",
         [](Pipeline& p) {
             p.add_modifier(pipeline::stages::noise_reduction());
             p.set_parameters(vantrel_core::edit::NoiseParameters{1.0f, 1.0f, 1.0f, 0.0f});
         },
         7485852384632019416ull},
        {"sharpening",
         [](Pipeline& p) {
             p.add_modifier(pipeline::stages::sharpen());
             p.set_parameters(vantrel_core::edit::SharpenParameters{0.8f, 1.5f, 0.3f, 0.2f});
         },
         2091339753630842570ull},
        {"lens corrections",
         [&](Pipeline& p) {
             // The lambda captures the lens by reference, which holds because it runs in the loop
             // below while the lens is still in scope.
             p.add_modifier(pipeline::stages::lens_corrections());
             p.set_parameters(ops::lens::fit_radial_profile(lens, 1.5f));
         },
         10129118677866419157ull},
    };
    // With 128 as the tile side, 300 × 190 gives columns of 128, 128 and 44 and rows of 128 and
    // 62. Passes that read neighbouring pixels therefore cross tile borders, including those of
    // narrow tiles.
    const RgbaImageF32 picture = textured(300, 190);
    for (const auto& c : cases) {
        // Each case gets its own pipeline, so no modifier or parameter carries over from the case
        // before.
        Pipeline p(context(), irisel::testing::upload(context(), picture, 128));
        c.stage(p);
        // The samples are read back as floats and the hash is compared without tolerance.
        EXPECT_EQ(irisel::testing::pixel_hash(irisel::testing::read_floats(context(), *p.render(false).image)), c.hash)
            << c.name;
    }
}

}  // namespace stage_bytes_test
}  // namespace irisel
