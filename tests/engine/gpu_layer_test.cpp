// The WebGPU guarantees of the GPU layer, checked under synchronization validation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/half.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace gpu_layer_test {

using testing::GpuTest;
using testing::Kernel;

// Writes a value taken from the uniform together with the pixel's own position, so a reader can
// tell both which uniform contents were seen and whether a pixel was missed. The bounds test drops
// invocations beyond the image, which exist because dispatches round up to whole workgroups.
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

// Doubles and adds one, so a result shows that this pass ran after the producer: a stored 1
// becomes 3, while a source read too early as zero would give 1.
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

// Adds one to what it copies, which tells a copied zero (1) from a word never written (0). The
// guard looks at the target's length alone, so the source has to be at least as long.
constexpr std::string_view kCopyWords = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std430) readonly buffer Source { uint words[]; } source;
layout(set = 0, binding = 1, std430) buffer Target { uint words[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i < target.words.length()) target.words[i] = source.words[i] + 1u;
}
)";

// Carries the usages for copies, sampling and storage writes together, so one helper serves as
// shader target, shader source and copy operand.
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
    // Fills the 16 bytes that the bind groups expose to Params, though the shader reads just the
    // first float.
    void write_value(const gpu::Buffer& uniforms, float value) {
        std::vector<float> v{value, 0, 0, 0};
        queue().write_buffer(uniforms, 0, bytes_of(v));
    }
};

TEST_F(GpuLayer, DependentPassesAndCopiesSeeEachOthersResultsAndWritesStayInQueueOrder) {
    // 37 × 21 needs (37 + 15) / 16 = 3 by 2 workgroups, or 48 × 32 invocations, of which those
    // outside the image return early.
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

    // Records both kernels in one pass without any barrier of its own: the GPU layer has to order
    // the storage write to first before the read of it. Returns the encoder unfinished so that the
    // caller can append a copy.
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
    // Follows the pass in the same encoder, so the copy has to wait for the storage writes to
    // second.
    encoder.copy_texture_to_texture({second, 0, {}}, {copied, 0, {}}, {w, h, 1});
    queue().submit(encoder.finish());
    // Rewritten while the first submission may still run: only later work sees it.
    write_value(uniforms, 5.0f);
    // Uses first again as its intermediate texture, so this submission also has to wait until the
    // earlier one has finished reading it.
    queue().submit(run(third).finish());

    auto a = readback::copy_texture_bytes(context(), copied);
    auto b = readback::copy_texture_bytes(context(), third);
    ASSERT_TRUE(a && b);
    auto va = halves(*a), vb = halves(*b);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::size_t i = (std::size_t{y} * w + x) * 4;
            // A uniform of 1 gives 1 * 2 + 1 = 3 in the first submission, and 5 gives 11 in the
            // second. If the rewritten uniform reached the first one early, va would hold 11 as
            // well.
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
    // Byte offset 128 is word 32, so words 32 and 33 hold 41 and 42 and the rest of the buffer
    // stays as it was created.
    queue().write_buffer(source, 128, bytes_of(std::vector<std::uint32_t>{41, 42}));
    auto target = testing::storage_buffer(context(), "target", 256);
    auto encoder = device().create_command_encoder();
    auto pass = encoder.begin_compute_pass("copy_words");
    pass.set_pipeline(copy.pipeline);
    pass.set_bind_group(0, device().create_bind_group({"copy_words", copy.layout,
                                                       {{0, gpu::BufferBinding{source}}, {1, gpu::BufferBinding{target}}}}));
    // One workgroup of 64 invocations covers the 64 words of the 256-byte target.
    pass.dispatch_workgroups(1);
    pass.end();
    queue().submit(encoder.finish());
    auto out = read_buffer(target);
    std::vector<std::uint32_t> words(64);
    std::memcpy(words.data(), out.data(), 256);
    // Each word is the source plus one: 42 and 43 where data was written, and 1 elsewhere, which
    // proves that the unwritten words read as zero.
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(words[i], i == 32 ? 42u : i == 33 ? 43u : 1u) << i;

    // A mappable buffer mapped before any GPU use.
    auto mappable = device().create_buffer({"mappable", 64, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    bool mapped = false;
    // The callback runs during the blocking poll below, so the flag must live until then.
    mappable.map_async(gpu::MapMode::read, 0, 64, [&](gpu::MapStatus s) { mapped = s == gpu::MapStatus::success; });
    device().poll(true);
    ASSERT_TRUE(mapped);
    for (auto b : mappable.mapped_range(0, 64)) ASSERT_EQ(b, std::byte{0});
    mappable.unmap();
}

TEST_F(GpuLayer, PaddingOfAReadBackIsZeroEvenInReusedMemory) {
    const std::uint64_t size = 256 * 3;
    auto usage = gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst;
    {
        // Leaves non-zero bytes behind in memory the device may hand out again.
        auto dirty = device().create_buffer({"dirty", size, usage});
        auto source = device().create_buffer({"ones", size, gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
        queue().write_buffer(source, 0, bytes_of(std::vector<std::uint32_t>(size / 4, 0xFFFFFFFFu)));
        auto encoder = device().create_command_encoder();
        encoder.copy_buffer_to_buffer(source, 0, dirty, 0, size);
        queue().submit(encoder.finish());
        // Waits for the copy, so dirty's memory is free for reuse once the scope ends and is not
        // held by unfinished work.
        device().poll(true);
    }
    auto pixels = device().create_texture({"column", {1, 3, 1}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::rgba8unorm,
                                           gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst});
    queue().write_texture({pixels, 0, {}}, bytes_of(std::vector<std::uint8_t>(12, 7)), {0, 4, 3}, {1, 3, 1});
    // Same size and usage as dirty, which makes it a likely taker of the memory just given back.
    auto readback = device().create_buffer({"texture_readback", size, usage});
    auto encoder = device().create_command_encoder();
    // A row of one RGBA pixel is 4 bytes but rows start 256 bytes apart, so the copy touches 12
    // bytes of the 768 and leaves 252 bytes after each row alone.
    encoder.copy_texture_to_buffer({pixels, 0, {}}, readback, {0, 256, 3}, {1, 3, 1});
    queue().submit(encoder.finish());
    bool mapped = false;
    readback.map_async(gpu::MapMode::read, 0, size, [&](gpu::MapStatus s) { mapped = s == gpu::MapStatus::success; });
    device().poll(true);
    ASSERT_TRUE(mapped);
    auto bytes = readback.mapped_range(0, size);
    // Offsets 0 to 3, 256 to 259 and 512 to 515 hold the pixels' 7; anything else that isn't zero
    // is a previous owner's data.
    for (std::size_t i = 0; i < size; ++i)
        ASSERT_EQ(bytes[i], std::byte{static_cast<std::uint8_t>(i % 256 < 4 ? 7 : 0)}) << i;
    readback.unmap();
}

// Tiles and read-back buffers of a 24 MP photo come and go with every pass and render: their
// memory comes back from the device's own blocks instead of growing with each cycle.
TEST_F(GpuLayer, ThousandCreateDestroyCyclesKeepTheDevicesMemoryBounded) {
    // The four tile sizes of a 6000 × 4000 picture cut at 2048, which leaves 1904 columns and 1952
    // rows at the far edges.
    const std::pair<std::uint32_t, std::uint32_t> tiles[] = {{2048, 2048}, {1904, 2048}, {2048, 1952}, {1904, 1952}};
    const auto tile_usage = gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                            gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding;
    const auto read_usage = gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst;
    std::uint64_t warm = 0, most = 0;
    std::vector<gpu::Texture> textures;
    std::vector<gpu::Buffer> buffers;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        const auto [w, h] = tiles[cycle % 4];
        // The previous cycle's resources live on while the next are made, as in ping-pong passes.
        if (textures.size() > 2) textures.erase(textures.begin());
        // Together with the push below this keeps at most three buffers alive, as the line above
        // does for textures.
        if (buffers.size() > 2) buffers.erase(buffers.begin());
        textures.push_back(device().create_texture(
            {"working_buffer", {w, h, 1}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba16float, tile_usage}));
        // Copies need rows in multiples of 256 bytes: 1904 pixels of 8 bytes are 15,232, rounded
        // up to 15,360, while 2048 pixels give exactly 16,384.
        const std::uint32_t row = (w * 8 + 255) / 256 * 256;
        buffers.push_back(device().create_buffer({"texture_readback", std::uint64_t{row} * h, read_usage}));
        if (cycle % 100 == 0) {
            // Now and then they are used and read back, as a render does.
            auto encoder = device().create_command_encoder();
            encoder.copy_texture_to_buffer({textures.back(), 0, {}}, buffers.back(), {0, row, h}, {w, h, 1});
            queue().submit(encoder.finish());
            device().poll(true);
        }
        // Gives the device a chance to take back finished resources without waiting; the memory is
        // measured right after it.
        device().poll(false);
        const std::uint64_t held = device().allocated_memory();
        // By cycle 20 each tile size has come round at least five times, so the pool should have
        // reached its final size. From then on held may not exceed this level even once, which
        // catches slow growth too.
        if (cycle == 20) warm = held;
        most = std::max(most, held);
        if (cycle > 20) { ASSERT_LE(held, warm) << "cycle " << cycle; }
    }
    // At most three textures and three buffers of up to 32 MiB live at once, 192 MiB in total, so
    // 1 GiB leaves ample room for blocks that are kept for reuse.
    EXPECT_LE(most, 1ull << 30);
    textures.clear();
    buffers.clear();
    device().poll(true);
    // Dropping the last resources need not shrink the total, since blocks may be kept, but it must
    // not raise it.
    EXPECT_LE(device().allocated_memory(), most);
}

// The amount is a specialization constant with default 0, so a pipeline that lost its constant
// would add nothing and be missed in the sum. Adding instead of storing lets several pipelines
// leave their mark on the same word.
constexpr std::string_view kAddConstant = R"(
layout(local_size_x = 64) in;
layout(constant_id = 0) const uint kAdd = 0u;
layout(set = 0, binding = 0, std430) buffer Target { uint words[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i < target.words.length()) target.words[i] += kAdd;
}
)";

// Pipelines are made on threads of their own: one dropped before it is made, or whose module and
// layout went right after it was asked for, and many asked for at once all behave as if made on
// the spot.
TEST_F(GpuLayer, PipelinesAskedForAtOnceWorkWhateverIsDroppedMeanwhile) {
    auto layout = device().create_bind_group_layout("add", {testing::storage_entry(0, false)});
    std::vector<gpu::ComputePipeline> kept;
    for (std::uint32_t k = 1; k <= 16; ++k) {
        auto module = utils::shader_module(context(), "add", std::vector<std::string_view>{kAddConstant});
        // Each pipeline gets its own k as constant 0. The module goes out of scope at the end of
        // the iteration, whether or not the pipeline is finished.
        auto pipeline = utils::compute_pipeline(context(), "add", module, "main", {layout}, {{0, k}});
        // Every other one goes at once, most likely while it is still being made.
        if (k % 2 == 0) kept.push_back(std::move(pipeline));
    }
    auto target = testing::storage_buffer(context(), "target", 256);
    auto group = device().create_bind_group({"add", layout, {{0, gpu::BufferBinding{target}}}});
    auto encoder = device().create_command_encoder("add");
    auto pass = encoder.begin_compute_pass("add");
    // Bound once before the first pipeline is set; it stays valid through the switches because the
    // pipelines were made with the same layout.
    pass.set_bind_group(0, group);
    for (const auto& pipeline : kept) {
        pass.set_pipeline(pipeline);
        // Every dispatch reads and writes the same words, so the layer has to order them one after
        // another or additions are lost.
        pass.dispatch_workgroups(1);
    }
    pass.end();
    queue().submit(encoder.finish());
    // Drops the pipelines right after the submission that uses them, which must keep them alive
    // until it is done.
    kept.clear();
    auto bytes = read_buffer(target);
    std::uint32_t word = 0;
    // Word 63 belongs to the last invocation of the workgroup. The even constants 2 to 16 add up
    // to 72.
    std::memcpy(&word, bytes.data() + 4 * 63, 4);
    EXPECT_EQ(word, 2u + 4 + 6 + 8 + 10 + 12 + 14 + 16);
}

TEST_F(GpuLayer, ObjectsDroppedOrDestroyedAfterSubmitLiveUntilTheWorkIsDone) {
    auto result = device().create_buffer({"result", 256, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    {
        auto source = texture(device(), "short_lived", 8, 8, gpu::TextureFormat::rgba8unorm);
        std::vector<std::uint8_t> pixels(8 * 8 * 4);
        // The texture has 8 * 8 * 4 = 256 bytes, so each byte holds its own index without
        // wrapping.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
        queue().write_texture({source, 0, {}}, bytes_of(pixels), {0, 32, 8}, {8, 8, 1});
        auto encoder = device().create_command_encoder();
        // Copies the top row alone: 8 pixels of 4 bytes, so result receives the bytes 0 to 31.
        encoder.copy_texture_to_buffer({source, 0, {}}, result, {0, 256, 1}, {8, 1, 1});
        queue().submit(encoder.finish());
        // Destroyed explicitly and then dropped, with the copy possibly still waiting; neither may
        // take the texel memory from the submitted work.
        source.destroy();
    }
    auto bytes = read_buffer(result);
    for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(bytes[i], static_cast<std::byte>(i));
}

TEST_F(GpuLayer, WritesEachWithASubmissionOfItsOwnLandWhileTheEarlierOnesAreInFlight) {
    // A RAW's blocks: each upload goes with its own submission, the later ones written into the
    // room left in staging memory that earlier, unfinished submissions still read. Sizes that
    // straddle the staging blocks' edges, and one larger than a block.
    const std::vector<std::size_t> words = {300'000, 1, 700'001, 64, 250'000, 1'200'000, 17};
    // Work ahead of them keeps the copies waiting while the later writes are made.
    auto copy = testing::kernel(context(), "copy_words", {kCopyWords},
                                {testing::storage_entry(0, true), testing::storage_entry(1, false)});
    const std::uint64_t busy_words = 4'000'000;
    auto from = testing::storage_buffer(context(), "busy_source", busy_words * 4);
    auto to = testing::storage_buffer(context(), "busy_target", busy_words * 4);
    for (int round = 0; round < 16; ++round) {
        auto encoder = device().create_command_encoder();
        auto pass = encoder.begin_compute_pass("busy");
        pass.set_pipeline(copy.pipeline);
        pass.set_bind_group(0, device().create_bind_group({"busy", copy.layout,
                                                           {{0, gpu::BufferBinding{from}}, {1, gpu::BufferBinding{to}}}}));
        // 4,000,000 / 64 = 62,500 workgroups, which stays below 65,535, WebGPU's default limit per
        // dimension. Raising busy_words much would make the dispatch invalid.
        pass.dispatch_workgroups(static_cast<std::uint32_t>(busy_words / 64));
        pass.end();
        queue().submit(encoder.finish());
    }
    std::vector<gpu::Buffer> buffers;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::vector<std::uint32_t> values(words[i]);
        // Each upload starts a different count, with upload 2 beginning at 2,000,006, so bytes
        // from another upload or a wrong offset show up as wrong numbers.
        for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<std::uint32_t>(i * 1'000'003 + k);
        buffers.push_back(device().create_buffer(
            {"upload", values.size() * 4, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src}));
        // values is gone at the end of the iteration, so the queue must have taken its bytes by
        // the time this returns.
        queue().write_buffer(buffers.back(), 0, bytes_of(values));
        // An empty submission carries the write that was just queued; without it the writes would
        // gather and go out together.
        queue().submit(device().create_command_encoder().finish());
    }
    // Reads back after the last upload was queued. Reading inside the loop above would wait for
    // the GPU each time and leave no earlier work in flight.
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto bytes = read_buffer(buffers[i]);
        ASSERT_EQ(bytes.size(), words[i] * 4);
        std::vector<std::uint32_t> values(words[i]);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        for (std::size_t k = 0; k < values.size(); ++k)
            ASSERT_EQ(values[k], static_cast<std::uint32_t>(i * 1'000'003 + k)) << i << " at " << k;
    }
}

// The validation layer looks up the name of the texture a copy writes as it records the copy,
// while objects made on other threads (pipelines name themselves on threads of their own) add
// names to the same table: a lookup while the table grew crashed. Growing moves the names added
// last, so the copies go into the textures made last, and each round has a device of its own,
// whose table starts small.
TEST_F(GpuLayer, CopiesRecordedWhileOtherThreadsMakeObjects) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 7);
    for (int round = 0; round < 60; ++round) {
        // This variable hides the namespace gpu for plain uses, but a name before :: is looked up
        // among namespaces and types, so gpu::Texture still works in the loop.
        auto gpu = request_gpu();
        ASSERT_TRUE(gpu);
        std::mutex made_mutex;
        std::vector<gpu::Texture> made;
        std::atomic<bool> done{false};
        // Until the join below, leaving the test body early, as a failing ASSERT does, would
        // destroy a running thread and terminate the program.
        std::thread maker([&] {
            for (int i = 0; i < 300; ++i) {
                // Made outside the lock on purpose: creation has to overlap with the recording on
                // the main thread, and the mutex protects just the vector.
                auto t = texture(gpu->device, fmt::format("made_{}", i), 4, 4, gpu::TextureFormat::rgba8unorm);
                std::scoped_lock lock(made_mutex);
                made.push_back(std::move(t));
            }
            // Set after the last push. The main loop may see it late, but the loop's body doesn't
            // depend on the final textures being included.
            done = true;
        });
        while (!done) {
            std::vector<gpu::Texture> latest;
            {
                std::scoped_lock lock(made_mutex);
                // Takes the newest handles, fewer than three at the start, and copies them under
                // the lock, because a push on the other thread may move the vector's elements.
                for (std::size_t k = 1; k <= 3 && k <= made.size(); ++k) latest.push_back(made[made.size() - k]);
            }
            for (int repeat = 0; repeat < 8; ++repeat)
                for (const auto& t : latest)
                    gpu->queue.write_texture({t, 0, {}}, bytes_of(pixels), {0, 16, 4}, {4, 4, 1});
            // The encoder is empty; submitting it sends off the texture writes queued above.
            gpu->queue.submit(gpu->device.create_command_encoder("copies").finish());
            gpu->device.poll(false);
        }
        maker.join();
        // Finishes the remaining work before the messages are read, so late ones are counted for
        // this round.
        gpu->device.poll(true);
        // This instance is the round's own, and the fixture's check at the end of a test looks at
        // the shared instance alone.
        EXPECT_THAT(gpu->instance.validation_messages(), ::testing::IsEmpty()) << "round " << round;
    }
}

TEST_F(GpuLayer, BuffersMappedAtCreationHoldWhatWasWrittenWhenUnmapped) {
    // The last argument maps the buffer from the start, without a map usage among its flags and
    // without a map_async.
    auto buffer = device().create_buffer(
        {"develop_params", 64, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_src, true});
    auto range = buffer.mapped_range(0, 64);
    ASSERT_EQ(range.size(), 64u);
    for (auto b : range) ASSERT_EQ(b, std::byte{0});
    // Writes bytes 8 to 15 only, so the readback shows both that written bytes arrive and that the
    // others stay zero.
    std::memset(range.data() + 8, 0x5A, 8);
    buffer.unmap();
    // Once unmapped, the range is empty; the pointer obtained earlier must not be used any more.
    EXPECT_TRUE(buffer.mapped_range(0, 64).empty());
    auto bytes = read_buffer(buffer);
    for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], std::byte{static_cast<std::uint8_t>(i >= 8 && i < 16 ? 0x5A : 0)});
}

TEST_F(GpuLayer, NonBlockingPollReportsTheMappingWhenItIsDone) {
    auto buffer = device().create_buffer({"poll", 1 << 20, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto encoder = device().create_command_encoder();
    // Gives the device work to finish, so the mapping can't be granted before some GPU time has
    // passed.
    encoder.clear_buffer(buffer);
    queue().submit(encoder.finish());
    // Empty means not reported yet, which keeps a pending mapping apart from one that failed.
    std::optional<gpu::MapStatus> status;
    buffer.map_async(gpu::MapMode::read, 0, 1 << 20, [&](gpu::MapStatus s) { status = s; });
    // Bounds the wait: if the callback never comes, the test fails after ten seconds instead of
    // hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!status && std::chrono::steady_clock::now() < deadline) {
        device().poll(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(status, gpu::MapStatus::success);
    // With the clear finished and the mapping reported, nothing is outstanding, and a poll that
    // doesn't wait says so by returning true.
    EXPECT_TRUE(device().poll(false));
    buffer.unmap();
}

TEST_F(GpuLayer, MisuseIsAValidationErrorAndRunsNothing) {
    auto buffer = device().create_buffer({"target", 16, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    auto encoder = device().create_command_encoder("twice");
    encoder.clear_buffer(buffer);
    auto commands = encoder.finish();
    // The first submission is valid and stays outside the error scope, so an error here would not
    // be mistaken for the expected one.
    queue().submit(commands);
    device().push_error_scope(gpu::ErrorFilter::validation);
    queue().submit(commands);
    auto error = device().pop_error_scope();
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, ::testing::HasSubstr("submitted before"));

    // Work that uses a destroyed object, or a mapped buffer, doesn't run.
    auto gone = device().create_buffer({"gone", 16, gpu::BufferUsage::copy_dst});
    auto uses_gone = device().create_command_encoder("uses_gone");
    uses_gone.clear_buffer(gone);
    auto gone_commands = uses_gone.finish();
    // Destroyed after finish but before submit: recording was valid, so the error has to come from
    // the submission.
    gone.destroy();
    device().push_error_scope(gpu::ErrorFilter::validation);
    queue().submit(gone_commands);
    auto gone_error = device().pop_error_scope();
    ASSERT_TRUE(gone_error);
    EXPECT_THAT(gone_error->message, ::testing::HasSubstr("\"gone\" is destroyed"));

    auto mapped = device().create_buffer({"mapped", 16, gpu::BufferUsage::copy_dst | gpu::BufferUsage::map_read});
    mapped.map_async(gpu::MapMode::read, 0, 16, [](gpu::MapStatus) {});
    // Completes the mapping, so the buffer is mapped and not merely pending when the clear is
    // submitted.
    device().poll(true);
    auto uses_mapped = device().create_command_encoder("uses_mapped");
    uses_mapped.clear_buffer(mapped);
    device().push_error_scope(gpu::ErrorFilter::validation);
    queue().submit(uses_mapped.finish());
    auto mapped_error = device().pop_error_scope();
    ASSERT_TRUE(mapped_error);
    EXPECT_THAT(mapped_error->message, ::testing::HasSubstr("\"mapped\" is mapped"));
    mapped.unmap();

    // A copy whose rows are not 256-byte aligned fails at finish.
    auto tex = texture(device(), "unaligned", 3, 3);
    auto bad = device().create_command_encoder("bad");
    // Three pixels of 8 bytes make rows of 24 bytes. The 16-byte buffer is too small as well, so
    // looking for 256 in the message pins down which rule is reported.
    bad.copy_texture_to_buffer({tex, 0, {}}, buffer, {0, 24, 3}, {3, 3, 1});
    device().push_error_scope(gpu::ErrorFilter::validation);
    auto invalid = bad.finish();
    auto finish_error = device().pop_error_scope();
    ASSERT_TRUE(finish_error);
    EXPECT_THAT(finish_error->message, ::testing::HasSubstr("256"));
    device().push_error_scope(gpu::ErrorFilter::validation);
    // The result of a failed finish can still be passed on, but submitting it is an error again.
    queue().submit(invalid);
    EXPECT_TRUE(device().pop_error_scope());
}

// A layered texture over the largest allocation the device allows (a mask canvas of hundreds of
// layers) crashed a software device as soon as its far layers were drawn: it is refused as out of
// memory, and work that would touch it runs nothing.
TEST_F(GpuLayer, ATextureOverTheLargestAllocationIsOutOfMemoryAndDrawsNothing) {
    const std::uint64_t most = device().limits().max_allocation_size;
    ASSERT_GT(most, 0u);
    constexpr std::uint32_t kSide = 4096;
    const std::uint64_t layer_bytes = std::uint64_t{kSide} * kSide * 4;
    // A layer is 4096 * 4096 * 4 bytes = 64 MiB. With a limit of 4 GiB, for example, this gives 64
    // + 1 = 65 layers, one more than fits.
    const auto layers = static_cast<std::uint32_t>(most / layer_bytes + 1);
    // The layer count itself has to be legal, or the texture would be refused for that and not for
    // its memory.
    ASSERT_LE(layers, device().limits().max_texture_array_layers);
    const gpu::TextureDescriptor d{"too_large", {kSide, kSide, layers}, 1, 1, gpu::TextureDimension::d2,
                                   gpu::TextureFormat::rg16float,
                                   gpu::TextureUsage::render_attachment | gpu::TextureUsage::texture_binding};
    device().push_error_scope(gpu::ErrorFilter::out_of_memory);
    auto texture = device().create_texture(d);
    auto error = device().pop_error_scope();
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, ::testing::HasSubstr("\"too_large\""));
    EXPECT_THAT(error->message, ::testing::HasSubstr("largest allocation"));

    // Looks at the last layer alone, the one furthest past what an allocation could hold.
    gpu::TextureViewDescriptor last;
    last.dimension = gpu::ViewDimension::d2;
    last.base_array_layer = layers - 1;
    last.array_layer_count = 1;
    // Opened before the view and the pass are made, so it catches the error whichever step reports
    // it.
    device().push_error_scope(gpu::ErrorFilter::validation);
    auto encoder = device().create_command_encoder("clear_far_layer");
    auto pass = encoder.begin_render_pass({"clear_far_layer", texture.create_view(last), gpu::LoadOp::clear, {}});
    pass.end();
    queue().submit(encoder.finish());
    device().poll(true);
    EXPECT_TRUE(device().pop_error_scope());

    // A texture just within it is made as before.
    const auto fits = static_cast<std::uint32_t>(std::min<std::uint64_t>(most / layer_bytes, 2));
    device().push_error_scope(gpu::ErrorFilter::out_of_memory);
    auto within = device().create_texture({"within", {kSide, kSide, fits}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::rg16float, d.usage});
    EXPECT_FALSE(device().pop_error_scope());
}

// A development built on the decode thread keeps its scope while the UI thread pushes and pops
// its own on the same device: neither catches the other's errors.
TEST_F(GpuLayer, ErrorScopesBelongToTheThreadThatPushedThem) {
    auto encoder = device().create_command_encoder("twice");
    // The buffer's handle is a temporary that dies after this statement, so the encoder has to
    // keep the buffer alive for both submissions.
    encoder.clear_buffer(device().create_buffer({"target", 16, gpu::BufferUsage::copy_dst}));
    auto commands = encoder.finish();
    queue().submit(commands);
    device().push_error_scope(gpu::ErrorFilter::validation);
    std::optional<gpu::Error> caught_there, unmatched;
    // Joined at once, so the threads take turns and the captured results need no lock; the main
    // thread's scope stays open throughout.
    std::thread([&] {
        // This thread has pushed nothing yet, so the pop must report a missing push instead of
        // closing the main thread's scope.
        unmatched = device().pop_error_scope();
        device().push_error_scope(gpu::ErrorFilter::validation);
        queue().submit(commands);
        caught_there = device().pop_error_scope();
    }).join();
    ASSERT_TRUE(unmatched);
    EXPECT_THAT(unmatched->message, ::testing::HasSubstr("without a matching push"));
    ASSERT_TRUE(caught_there);
    EXPECT_THAT(caught_there->message, ::testing::HasSubstr("submitted before"));
    // The main thread's scope was open during the faulty submission on the other thread, yet it
    // must come back empty.
    EXPECT_FALSE(device().pop_error_scope());
}

// Copies the selected tile uniform into the target element named by a second uniform, padding
// included, so one dispatch shows what both dynamic offsets picked.
constexpr std::string_view kReadTile = R"(
layout(local_size_x = 1) in;
layout(set = 0, binding = 0, std140) uniform Tile { uvec2 origin; uvec2 _pad; } tile;
layout(set = 0, binding = 1, std430) buffer Target { uvec4 v[]; } target;
layout(set = 0, binding = 2, std140) uniform Slot { uint index; } slot;
void main() { target.v[slot.index] = uvec4(tile.origin, tile._pad); }
)";

TEST_F(GpuLayer, TileUniformsAreSelectedByDynamicOffsetsIn256ByteSlots) {
    std::vector<buffer::ImageTile> tiles;
    // The origins are (0, 1), (2048, 8) and (4096, 15): distinct in both coordinates, so a swapped
    // or repeated slot is noticed. The 1 × 1 textures are placeholders.
    for (std::uint32_t i = 0; i < 3; ++i)
        tiles.push_back({buffer::working_texture(context(), 1, 1), {2048 * i, 7 * i + 1}});
    auto uniforms = utils::tile_uniforms(context(), "develop_tiles", tiles);
    EXPECT_EQ(uniforms.size(), 768u);
    EXPECT_EQ(uniforms.label(), "develop_tiles");
    EXPECT_EQ(uniforms.usage(), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst);

    auto k = testing::kernel(context(), "read_tile", {kReadTile},
                             {testing::uniform_entry(0, true), testing::storage_entry(1, false), testing::uniform_entry(2, true)});
    auto slots = device().create_buffer({"slots", 768, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
    for (std::uint32_t i = 0; i < 3; ++i) queue().write_buffer(slots, i * 256, bytes_of(std::vector<std::uint32_t>{i, 0, 0, 0}));
    auto target = testing::storage_buffer(context(), "target", 48);
    // Each uniform binding covers 16 bytes from offset 0, and the dynamic offset moves that window
    // to a slot.
    auto group = device().create_bind_group({"read_tile",
                                             k.layout,
                                             {{0, gpu::BufferBinding{uniforms, 0, 16}},
                                              {1, gpu::BufferBinding{target}},
                                              {2, gpu::BufferBinding{slots, 0, 16}}}});
    auto encoder = device().create_command_encoder();
    auto pass = encoder.begin_compute_pass("read_tile");
    pass.set_pipeline(k.pipeline);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Offsets follow the order of the dynamic bindings, 0 and then 2. For i = 2 both are 512,
        // so the origin (4096, 15) goes to element 2.
        const std::uint32_t offsets[] = {i * 256, i * 256};
        pass.set_bind_group(0, group, offsets);
        pass.dispatch_workgroups(1);
    }
    pass.end();
    queue().submit(encoder.finish());
    auto bytes = read_buffer(target);
    std::uint32_t words[12];
    std::memcpy(words, bytes.data(), sizeof words);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(words[i * 4 + 0], 2048 * i);
        EXPECT_EQ(words[i * 4 + 1], 7 * i + 1);
        EXPECT_EQ(words[i * 4 + 2], 0u);
        EXPECT_EQ(words[i * 4 + 3], 0u);
    }

    // An offset that isn't a slot is refused.
    auto bad = device().create_command_encoder("bad_offset");
    auto bad_pass = bad.begin_compute_pass();
    // 128 is not a multiple of the 256-byte slot size, while the second offset is valid, so the
    // first is the one at fault.
    const std::uint32_t misaligned[] = {128, 0};
    bad_pass.set_bind_group(0, group, misaligned);
    bad_pass.end();
    device().push_error_scope(gpu::ErrorFilter::validation);
    // The scope opened after recording still catches the error, because it is held back until
    // finish.
    bad.finish();
    EXPECT_TRUE(device().pop_error_scope());

    // An empty tile list still gives one slot, so the buffer has a size that can be bound.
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
    // Shows that the device accepts the nine entries together as one layout, beyond the fields
    // checked above.
    device().create_bind_group_layout("neighbours", entries);
    EXPECT_FALSE(device().pop_error_scope());
}

}  // namespace gpu_layer_test
}  // namespace irisel
