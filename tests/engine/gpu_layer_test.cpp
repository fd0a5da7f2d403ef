// The WebGPU guarantees of the GPU layer, checked under synchronization validation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "base/half.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace {

using testing::GpuTest;
using testing::Kernel;

constexpr std::string_view kProduce = R"(
layout(local_size_x = 16, local_size_y = 16) in;
layout(set = 0, binding = 0, std140) uniform Params { float value; } params;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, vec4(params.value, float(p.x), float(p.y), 1.0));
}
)";

constexpr std::string_view kConsume = R"(
layout(local_size_x = 16, local_size_y = 16) in;
layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, texelFetch(source, p, 0) * 2.0 + 1.0);
}
)";

constexpr std::string_view kCopyWords = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std430) readonly buffer Source { uint words[]; } source;
layout(set = 0, binding = 1, std430) buffer Target { uint words[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i < target.words.length()) target.words[i] = source.words[i] + 1u;
}
)";

gpu::Texture texture(const gpu::Device& device, const std::string& label, std::uint32_t w, std::uint32_t h,
                     gpu::TextureFormat format = gpu::TextureFormat::rgba16float) {
    return device.create_texture({label, {w, h, 1}, 1, 1, gpu::TextureDimension::d2, format,
                                  gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                      gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding});
}

std::vector<float> halves(const readback::TextureBytes& bytes) {
    std::vector<float> out(bytes.bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint16_t h;
        std::memcpy(&h, bytes.bytes.data() + i * 2, 2);
        out[i] = base::half_to_float(h);
    }
    return out;
}

class GpuLayer : public GpuTest {
protected:
    void write_value(const gpu::Buffer& uniforms, float value) {
        std::vector<float> v{value, 0, 0, 0};
        queue().write_buffer(uniforms, 0, bytes_of(v));
    }
};

TEST_F(GpuLayer, DependentPassesAndCopiesSeeEachOthersResultsAndWritesStayInQueueOrder) {
    const std::uint32_t w = 37, h = 21;  // several workgroups, partial ones at the edges
    auto produce = testing::kernel(context(), "produce", {kProduce},
                                   {testing::uniform_entry(0), testing::storage_texture_entry(1, gpu::TextureFormat::rgba16float)});
    auto consume = testing::kernel(context(), "consume", {kConsume},
                                   {testing::texture_entry(0), testing::storage_texture_entry(1, gpu::TextureFormat::rgba16float)});
    auto uniforms = device().create_buffer({"params", 256, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
    auto first = texture(device(), "first", w, h);
    auto second = texture(device(), "second", w, h);
    auto third = texture(device(), "third", w, h);
    auto copied = texture(device(), "copied", w, h);

    auto run = [&](const gpu::Texture& out) {
        auto encoder = device().create_command_encoder("chain");
        auto pass = encoder.begin_compute_pass("produce");
        pass.set_pipeline(produce.pipeline);
        pass.set_bind_group(0, device().create_bind_group({"produce", produce.layout,
                                                           {{0, gpu::BufferBinding{uniforms, 0, 16}},
                                                            {1, first.create_view()}}}));
        pass.dispatch_workgroups((w + 15) / 16, (h + 15) / 16);
        pass.set_pipeline(consume.pipeline);
        pass.set_bind_group(0, device().create_bind_group({"consume", consume.layout,
                                                           {{0, first.create_view()}, {1, out.create_view()}}}));
        pass.dispatch_workgroups((w + 15) / 16, (h + 15) / 16);
        pass.end();
        return encoder;
    };
    write_value(uniforms, 1.0f);
    auto encoder = run(second);
    encoder.copy_texture_to_texture({second, 0, {}}, {copied, 0, {}}, {w, h, 1});
    queue().submit(encoder.finish());
    // Rewritten while the first submission may still run: only later work sees it.
    write_value(uniforms, 5.0f);
    queue().submit(run(third).finish());

    auto a = readback::copy_texture_bytes(context(), copied);
    auto b = readback::copy_texture_bytes(context(), third);
    ASSERT_TRUE(a && b);
    auto va = halves(*a), vb = halves(*b);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::size_t i = (std::size_t{y} * w + x) * 4;
            ASSERT_EQ(va[i], 3.0f);
            ASSERT_EQ(va[i + 1], x * 2.0f + 1.0f);
            ASSERT_EQ(va[i + 2], y * 2.0f + 1.0f);
            ASSERT_EQ(vb[i], 11.0f);
        }
}

TEST_F(GpuLayer, ResourcesStartAsZeros) {
    auto fresh = texture(device(), "fresh", 5, 3);
    auto bytes = readback::copy_texture_bytes(context(), fresh);
    ASSERT_TRUE(bytes);
    for (auto b : bytes->bytes) ASSERT_EQ(b, std::byte{0});

    // A storage buffer read before anything wrote it, and one written only in part.
    auto copy = testing::kernel(context(), "copy_words", {kCopyWords},
                                {testing::storage_entry(0, true), testing::storage_entry(1, false)});
    auto source = testing::storage_buffer(context(), "source", 256);
    queue().write_buffer(source, 128, bytes_of(std::vector<std::uint32_t>{41, 42}));
    auto target = testing::storage_buffer(context(), "target", 256);
    auto encoder = device().create_command_encoder();
    auto pass = encoder.begin_compute_pass("copy_words");
    pass.set_pipeline(copy.pipeline);
    pass.set_bind_group(0, device().create_bind_group({"copy_words", copy.layout,
                                                       {{0, gpu::BufferBinding{source}}, {1, gpu::BufferBinding{target}}}}));
    pass.dispatch_workgroups(1);
    pass.end();
    queue().submit(encoder.finish());
    auto out = read_buffer(target);
    std::vector<std::uint32_t> words(64);
    std::memcpy(words.data(), out.data(), 256);
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(words[i], i == 32 ? 42u : i == 33 ? 43u : 1u) << i;

    // A mappable buffer mapped before any GPU use.
    auto mappable = device().create_buffer({"mappable", 64, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    bool mapped = false;
    mappable.map_async(gpu::MapMode::read, 0, 64, [&](gpu::MapStatus s) { mapped = s == gpu::MapStatus::success; });
    device().poll(true);
    ASSERT_TRUE(mapped);
    for (auto b : mappable.mapped_range(0, 64)) ASSERT_EQ(b, std::byte{0});
    mappable.unmap();
}

TEST_F(GpuLayer, ObjectsDroppedOrDestroyedAfterSubmitLiveUntilTheWorkIsDone) {
    auto result = device().create_buffer({"result", 256, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    {
        auto source = texture(device(), "short_lived", 8, 8, gpu::TextureFormat::rgba8unorm);
        std::vector<std::uint8_t> pixels(8 * 8 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
        queue().write_texture({source, 0, {}}, bytes_of(pixels), {0, 32, 8}, {8, 8, 1});
        auto encoder = device().create_command_encoder();
        encoder.copy_texture_to_buffer({source, 0, {}}, result, {0, 256, 1}, {8, 1, 1});
        queue().submit(encoder.finish());
        source.destroy();
    }
    auto bytes = read_buffer(result);
    for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(bytes[i], static_cast<std::byte>(i));
}

TEST_F(GpuLayer, NonBlockingPollReportsTheMappingWhenItIsDone) {
    auto buffer = device().create_buffer({"poll", 1 << 20, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto encoder = device().create_command_encoder();
    encoder.clear_buffer(buffer);
    queue().submit(encoder.finish());
    std::optional<gpu::MapStatus> status;
    buffer.map_async(gpu::MapMode::read, 0, 1 << 20, [&](gpu::MapStatus s) { status = s; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!status && std::chrono::steady_clock::now() < deadline) {
        device().poll(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(status, gpu::MapStatus::success);
    EXPECT_TRUE(device().poll(false));
    buffer.unmap();
}

TEST_F(GpuLayer, MisuseIsAValidationErrorAndRunsNothing) {
    auto buffer = device().create_buffer({"target", 16, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    auto encoder = device().create_command_encoder("twice");
    encoder.clear_buffer(buffer);
    auto commands = encoder.finish();
    queue().submit(commands);
    device().push_error_scope(gpu::ErrorFilter::validation);
    queue().submit(commands);
    auto error = device().pop_error_scope();
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, ::testing::HasSubstr("submitted before"));

    // A copy whose rows are not 256-byte aligned fails at finish.
    auto tex = texture(device(), "unaligned", 3, 3);
    auto bad = device().create_command_encoder("bad");
    bad.copy_texture_to_buffer({tex, 0, {}}, buffer, {0, 24, 3}, {3, 3, 1});
    device().push_error_scope(gpu::ErrorFilter::validation);
    auto invalid = bad.finish();
    auto finish_error = device().pop_error_scope();
    ASSERT_TRUE(finish_error);
    EXPECT_THAT(finish_error->message, ::testing::HasSubstr("256"));
    device().push_error_scope(gpu::ErrorFilter::validation);
    queue().submit(invalid);
    EXPECT_TRUE(device().pop_error_scope());
}

TEST_F(GpuLayer, TileUniformsHoldOneRecordPer256ByteSlot) {
    std::vector<buffer::ImageTile> tiles;
    for (std::uint32_t i = 0; i < 3; ++i)
        tiles.push_back({buffer::working_texture(context(), 1, 1), {2048 * i, 7 * i}});
    auto uniforms = utils::tile_uniforms(context(), "develop_tiles", tiles);
    EXPECT_EQ(uniforms.size(), 768u);
    EXPECT_EQ(uniforms.usage(), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst);
    // Read through a copy-source twin: the original has no copy_src usage.
    auto twin = device().create_buffer({"twin", 768, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst |
                                                         gpu::BufferUsage::copy_src});
    for (std::size_t i = 0; i < 3; ++i) {
        std::uint32_t record[4] = {tiles[i].origin[0], tiles[i].origin[1], 0, 0};
        queue().write_buffer(twin, i * 256, std::as_bytes(std::span(record)));
    }
    auto bytes = read_buffer(twin);
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + 512, 4);
    EXPECT_EQ(word, 4096u);
    std::memcpy(&word, bytes.data() + 516, 4);
    EXPECT_EQ(word, 14u);
    std::memcpy(&word, bytes.data() + 300, 4);
    EXPECT_EQ(word, 0u);

    auto none = utils::tile_uniforms(context(), "masked_adjustments", {});
    EXPECT_EQ(none.size(), 256u);
}

TEST_F(GpuLayer, NeighbourEntriesAreNineFilterableTextures) {
    auto entries = utils::neighbour_entries();
    ASSERT_EQ(entries.size(), 9u);
    for (std::uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(entries[i].binding, i);
        EXPECT_EQ(entries[i].visibility, gpu::ShaderStage::compute);
        ASSERT_TRUE(entries[i].texture);
        EXPECT_EQ(entries[i].texture->sample_type, gpu::SampleType::float_filterable);
        EXPECT_FALSE(entries[i].texture->multisampled);
    }
    device().push_error_scope(gpu::ErrorFilter::validation);
    device().create_bind_group_layout("neighbours", entries);
    EXPECT_FALSE(device().pop_error_scope());
}

}  // namespace
}  // namespace irisel
