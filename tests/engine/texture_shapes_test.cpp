// Texture shapes and bindings that later stages rely on: 3D LUTs sampled linearly, 1D curves,
// layered canvases, samplers, and zeroed workgroup memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/half.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace texture_shapes_test {

using testing::GpuTest;

// Reads each bound texture once and leaves the results in four vectors. Each of the 64 invocations
// adds its own index to the next counter, wrapping at the end: invocation 0 adds 0 to counter 1,
// and invocation 63 adds 63 to counter 0. The barrier makes the additions complete before
// invocation 0 reads the counters, and only that invocation writes the target, so the writes
// cannot race.
constexpr std::string_view kSample = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0) uniform texture3D lut;
layout(set = 0, binding = 1) uniform sampler linear_sampler;
layout(set = 0, binding = 2) uniform texture1D curve;
layout(set = 0, binding = 3) uniform texture2DArray canvas;
layout(set = 0, binding = 4, std430) buffer Target { vec4 v[]; } target;
shared uint counters[64] = {};
void main() {
    uint i = gl_LocalInvocationID.x;
    atomicAdd(counters[(i + 1u) % 64u], i);
    barrier();
    if (i == 0u) {
        target.v[0] = texture(sampler3D(lut, linear_sampler), vec3(0.5));
        target.v[1] = texelFetch(curve, 3, 0);
        target.v[2] = texture(sampler2DArray(canvas, linear_sampler), vec3(0.5, 0.5, 1.0));
        target.v[3] = vec4(float(counters[1]), float(counters[0]), 0.0, 0.0);
    }
}
)";

// Describes a sampled texture seen by compute shaders. The dimension and sample type must suit
// both the shader's declaration and the view bound later.
gpu::BindGroupLayoutEntry texture(std::uint32_t binding, gpu::ViewDimension dimension, gpu::SampleType type) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.texture = gpu::TextureBindingLayout{type, dimension, false};
    return e;
}

// Calls value with each texel index and appends the channels it returns as half floats. The
// channel count is whatever the callback yields, so the same helper fills the four-channel LUT and
// the two-channel canvas. The result holds count times channels values, packed without row
// padding.
std::vector<std::uint16_t> half_texels(std::size_t count, auto value) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < count; ++i)
        for (float v : value(i)) out.push_back(base::float_to_half(v));
    return out;
}

class TextureShapes : public GpuTest {};

TEST_F(TextureShapes, LutCurveAndLayeredCanvasAreSampledAsBound) {
    const auto sampled = gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst;
    auto lut = device().create_texture({"develop_lut", {4, 4, 4}, 1, 1, gpu::TextureDimension::d3,
                                        gpu::TextureFormat::rgba16float, sampled});
    // Each texel stores its own coordinates, with x running fastest, then y, then z. Index 37
    // gives x = 37 % 4 = 1, y = 9 % 4 = 1 and z = 37 / 16 = 2.
    auto lut_texels = half_texels(64, [](std::size_t i) {
        return std::vector<float>{float(i % 4), float(i / 4 % 4), float(i / 16), 1.0f};
    });
    // A row is four texels of 8 bytes, and four rows make one slice.
    queue().write_texture({lut, 0, {}}, bytes_of(lut_texels), {0, 4 * 8, 4}, {4, 4, 4});

    auto curve = device().create_texture({"develop_tone_curve", {1024, 1, 1}, 1, 1, gpu::TextureDimension::d1,
                                          gpu::TextureFormat::rgba32float, sampled});
    std::vector<float> curve_texels(1024 * 4);
    // Channel i holds i / 2, so texel 3, whose channels are 12 to 15, reads 6.0, 6.5, 7.0 and 7.5.
    // Halves are exact in floats, so the checks on it need no tolerance.
    for (std::size_t i = 0; i < curve_texels.size(); ++i) curve_texels[i] = float(i) * 0.5f;
    queue().write_texture({curve, 0, {}}, bytes_of(curve_texels), {0, 1024 * 16, 1}, {1024, 1, 1});

    auto canvas = device().create_texture({"mask_canvas", {8, 8, 2}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::rg16float, sampled | gpu::TextureUsage::copy_src});
    auto layer = half_texels(64, [](std::size_t) { return std::vector<float>{0.25f, 0.75f}; });
    // The origin's z of 1 puts the data in the second layer. The first is never filled, so a
    // shader that sampled the wrong layer would not get 0.25 and 0.75.
    queue().write_texture({canvas, 0, {0, 0, 1}}, bytes_of(layer), {0, 8 * 4, 8}, {8, 8, 1});

    // Linear filtering is what the LUT check depends on. The centre of a four-texel axis lies
    // midway between texels 1 and 2, so the blend gives 1.5, a value no single texel stores.
    auto sampler = device().create_sampler({"develop_clarity", gpu::AddressMode::clamp_to_edge,
                                            gpu::AddressMode::clamp_to_edge, gpu::AddressMode::clamp_to_edge,
                                            gpu::FilterMode::linear, gpu::FilterMode::linear});
    gpu::BindGroupLayoutEntry sampler_entry{1, gpu::ShaderStage::compute};
    sampler_entry.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    // The entries follow the binding numbers in the shader. The curve can be declared unfilterable
    // because the shader fetches it by index and never passes it through the sampler.
    auto k = testing::kernel(context(), "shapes", {kSample},
                             {texture(0, gpu::ViewDimension::d3, gpu::SampleType::float_filterable), sampler_entry,
                              texture(2, gpu::ViewDimension::d1, gpu::SampleType::float_unfilterable),
                              texture(3, gpu::ViewDimension::d2_array, gpu::SampleType::float_filterable),
                              testing::storage_entry(4, false)});
    // 64 bytes hold the four vectors, which are the 16 floats copied out below.
    auto target = testing::storage_buffer(context(), "target", 64);
    auto encoder = device().create_command_encoder();
    auto pass = encoder.begin_compute_pass("shapes");
    pass.set_pipeline(k.pipeline);
    pass.set_bind_group(0, device().create_bind_group({"shapes",
                                                       k.layout,
                                                       {{0, lut.create_view()},
                                                        {1, sampler},
                                                        {2, curve.create_view()},
                                                        {3, canvas.create_view()},
                                                        {4, gpu::BufferBinding{target}}}}));
    // One workgroup is enough: its 64 invocations touch each counter once.
    pass.dispatch_workgroups(1);
    pass.end();
    queue().submit(encoder.finish());
    auto bytes = read_buffer(target);
    float v[16];
    std::memcpy(v, bytes.data(), sizeof v);
    // The shader sampled the LUT at its centre, so x, y and z all come back as 1.5.
    EXPECT_NEAR(v[0], 1.5f, 1e-3f);
    EXPECT_NEAR(v[1], 1.5f, 1e-3f);
    EXPECT_NEAR(v[2], 1.5f, 1e-3f);
    EXPECT_EQ(v[4], 6.0f);  // texel 3 of the curve
    EXPECT_EQ(v[7], 7.5f);
    // The third vector is the canvas sample. The layer is uniform, so filtering leaves its values
    // unchanged.
    EXPECT_NEAR(v[8], 0.25f, 1e-3f);
    EXPECT_NEAR(v[9], 0.75f, 1e-3f);
    EXPECT_EQ(v[12], 0.0f);   // counter 1 got only invocation 0's zero on top of its initial zero
    EXPECT_EQ(v[13], 63.0f);  // counter 0 got invocation 63
}

// Binding errors do not come back from the create call. The error scope pushed before it collects
// them and the pop hands them over, so each attempt needs a scope of its own.
TEST_F(TextureShapes, WrongBindingsAreRefused) {
    auto canvas = device().create_texture({"mask_no_paint", {1, 1, 1}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::rg16float, gpu::TextureUsage::texture_binding});
    // The layout asks for a storage texture, while the canvas was created for sampling only. The
    // message has to name the missing usage.
    auto layout = device().create_bind_group_layout(
        "wants_storage", {testing::storage_texture_entry(0, gpu::TextureFormat::rgba16float)});
    device().push_error_scope(gpu::ErrorFilter::validation);
    device().create_bind_group({"wrong", layout, {{0, canvas.create_view()}}});
    auto error = device().pop_error_scope();
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, ::testing::HasSubstr("storage-binding"));

    // A 2D-array view has the 2D-array dimension even for one layer.
    auto array_view = canvas.create_view({"mask_no_paint", gpu::ViewDimension::d2_array});
    auto array_layout = device().create_bind_group_layout(
        "array", {texture(0, gpu::ViewDimension::d2_array, gpu::SampleType::float_filterable)});
    // An empty scope after the call shows that this group was accepted.
    device().push_error_scope(gpu::ErrorFilter::validation);
    device().create_bind_group({"array", array_layout, {{0, array_view}}});
    EXPECT_FALSE(device().pop_error_scope());
}

// Reads, writes a buffer and stores to an image far outside their bounds. The buffer index is
// taken from w[1] at run time, so it cannot be folded into a constant. Adding 1 to the fetched
// bits tells a shader that ran and read zero from a target that was never written.
constexpr std::string_view kOutOfBounds = R"(
layout(local_size_x = 1) in;
layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1, std430) buffer Target { uint w[]; } target;
layout(set = 0, binding = 2, rgba16f) uniform writeonly image2D image;
void main() {
    vec4 far = texelFetch(source, ivec2(100000, -7), 0);
    target.w[0] = floatBitsToUint(far.x) + 1u;
    target.w[target.w[1] + 1000000u] = 77u;
    imageStore(image, ivec2(-1, 5000), vec4(1.0));
}
)";

TEST_F(TextureShapes, OutOfBoundsAccessInShadersIsHarmless) {
    auto k = testing::kernel(context(), "out_of_bounds", {kOutOfBounds},
                             {testing::texture_entry(0), testing::storage_entry(1, false),
                              testing::storage_texture_entry(2, gpu::TextureFormat::rgba16float)});
    // Storage use lets the shader write the image, and copy use lets the test read it back.
    // Neither this texture nor the source is filled first, so the zeros expected below also rely
    // on new textures reading as zero.
    auto image = device().create_texture({"small", {2, 2, 1}, 1, 1, gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rgba16float,
                                          gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding |
                                              gpu::TextureUsage::copy_src});
    auto source = device().create_texture({"source", {2, 2, 1}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::rgba16float, gpu::TextureUsage::texture_binding});
    // 16 bytes are four uints, so an index of a million or more is far past the end.
    auto target = testing::storage_buffer(context(), "target", 16);
    auto encoder = device().create_command_encoder();
    auto pass = encoder.begin_compute_pass("out_of_bounds");
    pass.set_pipeline(k.pipeline);
    pass.set_bind_group(0, device().create_bind_group({"out_of_bounds",
                                                       k.layout,
                                                       {{0, source.create_view()},
                                                        {1, gpu::BufferBinding{target}},
                                                        {2, image.create_view()}}}));
    pass.dispatch_workgroups(1);
    pass.end();
    queue().submit(encoder.finish());
    auto bytes = read_buffer(target);
    std::uint32_t first;
    std::memcpy(&first, bytes.data(), 4);
    // The far fetch must give zero in x: its bits are 0, and adding 1 gives 1.
    EXPECT_EQ(first, 1u);
    auto pixels = readback::copy_texture_bytes(context(), image);
    ASSERT_TRUE(pixels);
    // The store wrote ones, so a single non-zero byte would mean that it landed inside the image
    // instead of being dropped.
    for (auto b : pixels->bytes) EXPECT_EQ(b, std::byte{0});
}

// A failed compile still returns a module object, and the error travels through the scope. The
// pipeline step then uses that invalid module and must raise an error of its own, which is why the
// first scope is popped before the second is pushed.
TEST_F(TextureShapes, ShaderErrorsGoToTheDeviceAndLeaveUnusableObjects) {
    device().push_error_scope(gpu::ErrorFilter::validation);
    const std::string_view pieces[] = {"void main() { undefined_function(); }\n"};
    auto module = utils::shader_module(context(), "broken", pieces);
    auto compile_error = device().pop_error_scope();
    ASSERT_TRUE(compile_error);
    // The message must carry the module's label as well as the unknown function, so that a failure
    // can be traced to its shader.
    EXPECT_THAT(compile_error->message, ::testing::HasSubstr("\"broken\""));
    EXPECT_THAT(compile_error->message, ::testing::HasSubstr("undefined_function"));
    EXPECT_FALSE(module.valid());
    device().push_error_scope(gpu::ErrorFilter::validation);
    utils::compute_pipeline(context(), "broken", module, "main", {});
    EXPECT_TRUE(device().pop_error_scope());
}

}  // namespace texture_shapes_test
}  // namespace irisel
