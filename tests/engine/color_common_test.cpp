// The shared colour helpers, run on the GPU and compared with the formulas on the CPU.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "base/half.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace color_common_test {

using testing::GpuTest;

// out[i] = (f(x), g(x), h(x), k(x)) for the selected helpers of x = in[i].
constexpr std::string_view kEvaluate = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std430) readonly buffer Source { float x[]; } source;
layout(set = 0, binding = 1, std430) buffer Target { vec4 v[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= source.x.length()) return;
    vec3 x = vec3(source.x[i]);
    target.v[i] = vec4(srgb_to_linear(linear_to_srgb(x)).x, linear_to_srgb(x).x, srgb_to_linear(x).x,
                       display_encode(x).x);
}
)";

// The first three components are the dither offsets of a position; the fourth is the bare hash of
// its x, which lets the test check the hash without the offset of one half.
constexpr std::string_view kDither = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std430) readonly buffer Source { uvec2 p[]; } source;
layout(set = 0, binding = 1, std430) buffer Target { vec4 v[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= source.p.length()) return;
    target.v[i] = vec4(dither3(source.p[i]), hash_unit(source.p[i].x));
}
)";

// Converts four values per invocation, so the caller has to pass a multiple of four.
constexpr std::string_view kToHalf = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std430) readonly buffer Source { vec4 x[]; } source;
layout(set = 0, binding = 1, std430) buffer Target { vec4 v[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= source.x.length()) return;
    target.v[i] = to_half(source.x[i]);
}
)";

class ColorCommon : public GpuTest {
protected:
    // Runs one of the shaders above over the input and returns four floats per item. The input
    // length and the item count are separate because an item may take several input elements: two
    // integers for a dither position, four floats for to_half.
    template <class In>
    std::vector<float> run(std::string_view code, const std::string& label, const std::vector<In>& input,
                           std::size_t items) {
        // The shared helpers are put in front of the test's own code, so the shader calls the very
        // functions under test.
        auto k = testing::kernel(context(), label, {glsl::color_common, code},
                                 {testing::storage_entry(0, true), testing::storage_entry(1, false)});
        auto source = testing::storage_buffer(context(), "source", input.size() * sizeof(In));
        queue().write_buffer(source, 0, bytes_of(input));
        auto target = testing::storage_buffer(context(), "target", items * 16);
        auto encoder = device().create_command_encoder();
        auto pass = encoder.begin_compute_pass(label);
        pass.set_pipeline(k.pipeline);
        pass.set_bind_group(0, device().create_bind_group(
                                   {label, k.layout, {{0, gpu::BufferBinding{source}}, {1, gpu::BufferBinding{target}}}}));
        // Rounds up to whole groups of 64. 218 items need 4 groups, which is 256 invocations; the
        // length check in the shaders makes the 38 extra ones return without writing.
        pass.dispatch_workgroups(static_cast<std::uint32_t>((items + 63) / 64));
        pass.end();
        queue().submit(encoder.finish());
        auto bytes = read_buffer(target);
        std::vector<float> out(items * 4);
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }
};

TEST_F(ColorCommon, SrgbRoundTripReturnsTheValueOnTheWholeLine) {
    std::vector<float> x = {0.0f, 1e-6f, 0.0031308f, 0.04045f, 0.2f, 0.5f, 1.0f, 1.5f, 4.0f, 64.0f,
                            -1e-6f, -0.0031308f, -0.04045f, -0.2f, -1.0f, -3.0f, -100.0f};
    // Steps of 0.02 from -2 to 2 cover both branches on both sides of zero.
    for (int i = 0; i <= 200; ++i) x.push_back(-2.0f + i * 0.02f);
    auto out = run(kEvaluate, "srgb", x, x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The tolerance is absolute up to 1 and relative above: 2e-6 for 0.5, but 1.28e-4 for 64.
        EXPECT_NEAR(out[i * 4], x[i], 2e-6f * std::max(1.0f, std::fabs(x[i]))) << x[i];
        // Odd symmetry.
        if (x[i] < 0) {
            EXPECT_LE(out[i * 4 + 1], 0.0f);
        }
    }
    // The branch points take the linear branch.
    EXPECT_FLOAT_EQ(out[3 * 4 + 2], 0.04045f / 12.92f);
    // Results are indexed by item x 4 + component, so this is linear_to_srgb of x[2]. The indices
    // here and below depend on the order of the list at the top; add new values at its end.
    EXPECT_FLOAT_EQ(out[2 * 4 + 1], 0.0031308f * 12.92f);
    // display_encode clamps first.
    EXPECT_EQ(out[14 * 4 + 3], 0.0f);
    // 4.0 and 1.5 are both cut to 1 before encoding.
    EXPECT_NEAR(out[8 * 4 + 3], 1.0f, 1e-6f);
    EXPECT_NEAR(out[7 * 4 + 3], 1.0f, 1e-6f);
}

// The CPU twin of the dither shader, with its result in the same component order. Unsigned
// arithmetic wraps modulo 2^32 in both languages, so the two can be compared exactly.
std::vector<float> dither_reference(std::uint32_t x, std::uint32_t y) {
    auto hash = [](std::uint32_t v) {
        std::uint32_t state = v * 747796405u + 2891336453u;
        std::uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
        // Words close to 2^32 round up to it when converted to float, and the division would then
        // give 1. The cap is the largest float below 1.
        return std::min(static_cast<float>((word >> 22u) ^ word) / 4294967296.0f, 0.99999994f);
    };
    std::uint32_t seed = x * 1973u + y * 9277u;
    return {hash(seed) - 0.5f, hash(seed + 26699u) - 0.5f, hash(seed + 52021u) - 0.5f, hash(x)};
}

TEST_F(ColorCommon, DitherIsAFixedOffsetPerPositionBelowHalfAStep) {
    std::vector<std::uint32_t> positions;
    std::mt19937 rng(3);
    for (int i = 0; i < 512; ++i) {
        // The first 256 positions run along a diagonal of small coordinates; the rest use the full
        // 32-bit range, where the seed wraps around. The generator has a fixed seed, so each run
        // tests the same positions.
        positions.push_back(i < 256 ? i : rng());
        positions.push_back(i < 256 ? 4095 - i : rng());
    }
    // hash_unit(60418823) hashes to a word that rounds up to 2^32 as a float: still below 1.
    positions.push_back(60418823u);
    positions.push_back(0);
    std::size_t n = positions.size() / 2;
    auto out = run(kDither, "dither", positions, n);
    auto again = run(kDither, "dither", positions, n);
    EXPECT_EQ(out, again);
    for (std::size_t i = 0; i < n; ++i) {
        auto expected = dither_reference(positions[i * 2], positions[i * 2 + 1]);
        for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i * 4 + c], expected[c]) << i << " " << c;
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(out[i * 4 + c], -0.5f);
            // The strict bound rests on the cap in the hash: 0.99999994 - 0.5 stays below 0.5.
            ASSERT_LT(out[i * 4 + c], 0.5f);
        }
        ASSERT_LT(out[i * 4 + 3], 1.0f);
    }
}

TEST_F(ColorCommon, ToHalfRoundsToTheNearestHalfAndKeepsExactHalves) {
    // All eight are exact halves, among them the largest finite one (65504), the smallest normal
    // one (about 6.1e-05) and the smallest subnormal one (about 6e-08).
    std::vector<float> x = {0.0f, 1.0f, -2.5f, 65504.0f, 6.103515625e-05f, 5.9604645e-08f, 0.333251953125f, 1000.5f};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-4.0f, 4.0f);
    while (x.size() < 4 * 256) x.push_back(unit(rng));
    // Halfway cases between neighbouring halves round to even.
    x.push_back(1.0f + 1.0f / 2048.0f);
    // The first case lies between 1 and 1 + 1/1024 and goes down to 1. This one lies between 1 +
    // 1/1024 and 1 + 2/1024 and goes up, because the upper neighbour has the even last bit.
    x.push_back(1.0f + 3.0f / 2048.0f);
    while (x.size() % 4) x.push_back(0.0f);
    auto out = run(kToHalf, "to_half", x, x.size() / 4);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(out[i], base::half_to_float(base::float_to_half(x[i]))) << x[i];
    // Compares with the inputs themselves, so an error that the CPU conversion shared with the
    // shader would still show.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(out[i], x[i]);
}

}  // namespace color_common_test
}  // namespace irisel
