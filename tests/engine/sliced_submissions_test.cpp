// Sliced submissions: work sent to the queue a slice at a time gives the same bytes as the same
// work sent whole, keeps its place in queue order, and holds what it uses until it is recorded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "engine/gpu/queue_gate.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace sliced_submissions_test {

using namespace std::chrono_literals;
using testing::GpuTest;

// Each texel from its place, and the sum of all places into one word (atomics over bands).
constexpr std::string_view kProduce = R"(
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0, rgba16f) uniform writeonly image2D target;
layout(set = 0, binding = 1, std430) buffer Sum { uint value; } sum;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, vec4(float(p.x), float(p.y), float(gl_WorkGroupID.x + 100u * gl_WorkGroupID.y), 1.0));
    atomicAdd(sum.value, uint(p.x + 1000 * p.y));
}
)";

// The uploaded texel doubled, plus one.
constexpr std::string_view kConsume = R"(
layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, texelFetch(source, p, 0) * 2.0 + 1.0);
}
)";

// Several workgroups in each direction, partial ones at the edges.
constexpr std::uint32_t kWidth = 75, kHeight = 41;

gpu::Texture texture(const gpu::Device& device, const std::string& label) {
    return device.create_texture({label, {kWidth, kHeight, 1}, 1, 1, gpu::TextureDimension::d2,
                                  gpu::TextureFormat::rgba16float,
                                  gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                      gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding});
}

// What one run of the work below leaves behind, read back.
struct Results {
    std::vector<std::byte> produced, consumed, copied, sum;
};

class SlicedSubmissions : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        produce_ = testing::kernel(context(), "produce", {kProduce},
                                   {testing::storage_texture_entry(0, gpu::TextureFormat::rgba16float),
                                    testing::storage_entry(1, false)});
        consume_ = testing::kernel(context(), "consume", {kConsume},
                                   {testing::texture_entry(0), testing::storage_texture_entry(1, gpu::TextureFormat::rgba16float)});
    }
    void TearDown() override {
        device().set_slice_budget(8ms);
        GpuTest::TearDown();
    }

    // Polls as a window's timer would until no sliced work is left; the number of polls.
    static int poll_until_sent() {
        int polls = 0;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (device().has_sliced_work() && std::chrono::steady_clock::now() < deadline) {
            device().poll(false);
            ++polls;
            std::this_thread::sleep_for(100us);
        }
        EXPECT_FALSE(device().has_sliced_work());
        return polls;
    }

    static std::vector<std::byte> bytes(const gpu::Texture& t) {
        auto read = readback::copy_texture_bytes(context(), t);
        EXPECT_TRUE(read);
        return read ? read->bytes : std::vector<std::byte>{};
    }

    // An upload, two dependent dispatches in labelled passes and a copy, in two submissions.
    void submit_work(const gpu::Texture& uploaded, const gpu::Texture& produced, const gpu::Texture& consumed,
                     const gpu::Texture& copied, const gpu::Buffer& sum) {
        std::vector<std::uint16_t> pixels(std::size_t{kWidth} * kHeight * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(0x3C00 + i % 512);
        queue().write_texture({uploaded, 0, {}}, std::as_bytes(std::span(pixels)), {0, kWidth * 8, kHeight},
                              {kWidth, kHeight, 1});
        auto encoder = device().create_command_encoder("first");
        encoder.clear_buffer(sum);
        record_produce(encoder, produced, sum);
        queue().submit(encoder.finish());

        auto second = device().create_command_encoder("second");
        auto consume = second.begin_compute_pass("consume");
        consume.set_pipeline(consume_.pipeline);
        consume.set_bind_group(0, device().create_bind_group(
                                      {"consume", consume_.layout, {{0, uploaded.create_view()}, {1, consumed.create_view()}}}));
        consume.dispatch_workgroups((kWidth + 7) / 8, (kHeight + 7) / 8);
        consume.end();
        second.copy_texture_to_texture({consumed, 0, {}}, {copied, 0, {}}, {kWidth, kHeight, 1});
        queue().submit(second.finish());
    }

    // The produce kernel into the texture (and a copy of it into `copy`), submitted in slices.
    void submit_produce_in_slices(const gpu::Texture& produced, const gpu::Buffer& sum, const gpu::Texture* copy = nullptr) {
        gpu::SlicedSubmissions scope(device());
        auto encoder = device().create_command_encoder("produce");
        record_produce(encoder, produced, sum);
        if (copy) encoder.copy_texture_to_texture({produced, 0, {}}, {*copy, 0, {}}, {kWidth, kHeight, 1});
        queue().submit(encoder.finish());
    }

    void record_produce(gpu::CommandEncoder& encoder, const gpu::Texture& produced, const gpu::Buffer& sum) {
        auto pass = encoder.begin_compute_pass("produce");
        pass.set_pipeline(produce_.pipeline);
        pass.set_bind_group(0, device().create_bind_group(
                                   {"produce", produce_.layout, {{0, produced.create_view()}, {1, gpu::BufferBinding{sum}}}}));
        pass.dispatch_workgroups((kWidth + 7) / 8, (kHeight + 7) / 8);
        pass.end();
    }

    // The work, sliced or whole; `between` runs after it is submitted, before anything waits.
    Results run(bool sliced, const std::function<void()>& between = {}) {
        auto uploaded = texture(device(), "uploaded"), produced = texture(device(), "produced");
        auto consumed = texture(device(), "consumed"), copied = texture(device(), "copied");
        auto sum = testing::storage_buffer(context(), "sum", 4);
        {
            std::optional<gpu::SlicedSubmissions> scope;
            if (sliced) scope.emplace(device());
            submit_work(uploaded, produced, consumed, copied, sum);
        }
        if (between) between();
        return {bytes(produced), bytes(consumed), bytes(copied), read_buffer(sum)};
    }

    testing::Kernel produce_, consume_;
};

TEST_F(SlicedSubmissions, SlicedWorkGivesTheBytesOfTheWholeWork) {
    const Results whole = run(false);
    ASSERT_FALSE(device().has_sliced_work());

    // A budget no slice can keep: every slice holds one band (a row of workgroups or of texels).
    device().set_slice_budget(1ns);
    int polls = 0;
    const Results sliced = run(true, [&] {
        EXPECT_TRUE(device().has_sliced_work());
        polls = poll_until_sent();
    });
    // The upload's rows, the two dispatches' rows of workgroups and the copy's rows, one a slice.
    EXPECT_GE(polls, 2 * ((kHeight + 7) / 8) + 2 * static_cast<int>(kHeight) - 1);
    EXPECT_EQ(sliced.produced, whole.produced);
    EXPECT_EQ(sliced.consumed, whole.consumed);
    EXPECT_EQ(sliced.copied, whole.copied);
    EXPECT_EQ(sliced.sum, whole.sum);
}

TEST_F(SlicedSubmissions, AWaitOrWorkSubmittedOutsideTheScopeSendsTheRestFirst) {
    const Results whole = run(false);
    device().set_slice_budget(1ns);
    // The read-backs of run() wait at once: the slices left go before them, whole.
    const Results waited = run(true, [] { EXPECT_TRUE(device().has_sliced_work()); });
    EXPECT_FALSE(device().has_sliced_work());
    EXPECT_EQ(waited.copied, whole.copied);
    EXPECT_EQ(waited.sum, whole.sum);

    // Work submitted outside the scope reads what the sliced work wrote.
    auto source = texture(device(), "source"), target = texture(device(), "target");
    auto sum = testing::storage_buffer(context(), "sum", 4);
    submit_produce_in_slices(source, sum);
    ASSERT_TRUE(device().has_sliced_work());
    auto encoder = device().create_command_encoder("copy");
    encoder.copy_texture_to_texture({source, 0, {}}, {target, 0, {}}, {kWidth, kHeight, 1});
    queue().submit(encoder.finish());
    EXPECT_FALSE(device().has_sliced_work());
    EXPECT_EQ(bytes(target), whole.produced);
}

TEST_F(SlicedSubmissions, WorkDoneCallbacksWaitForTheLastSlice) {
    device().set_slice_budget(1ns);
    auto produced = texture(device(), "produced");
    auto sum = testing::storage_buffer(context(), "sum", 4);
    submit_produce_in_slices(produced, sum);
    bool done = false;
    queue().on_submitted_work_done([&] { done = true; });
    int polls_before_done = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(device().poll(false) && !done);
        if (!done) ++polls_before_done;
        std::this_thread::sleep_for(100us);
    }
    ASSERT_TRUE(done);
    EXPECT_FALSE(device().has_sliced_work());
    // One slice per row of workgroups went before the callback could run.
    EXPECT_GE(polls_before_done, static_cast<int>((kHeight + 7) / 8) - 1);
}

TEST_F(SlicedSubmissions, ATextureDestroyedWhileItsWorkWaitsIsUsedFirst) {
    const Results whole = run(false);
    device().set_slice_budget(1ns);
    auto source = texture(device(), "source"), target = texture(device(), "target");
    auto sum = testing::storage_buffer(context(), "sum", 4);
    submit_produce_in_slices(source, sum, &target);
    source.destroy();
    EXPECT_EQ(bytes(target), whole.produced);
}

TEST_F(SlicedSubmissions, WithdrawnWorkDropsWhatIsNotSentButKeepsItsQueueWrites) {
    device().set_slice_budget(1ns);
    auto produced = texture(device(), "produced");
    auto sum = testing::storage_buffer(context(), "sum", 4);
    auto written = testing::storage_buffer(context(), "written", 4);
    const std::uint32_t word = 0x600dcafe;
    auto mark = std::make_shared<std::atomic<bool>>(false);
    // Another user of the queue holds it until the work is withdrawn: the first slice waits in
    // line, so no slice after it is sent, however soon the device would have done the first.
    std::promise<void> held, release;
    std::thread holder([&] {
        gpu::QueueGate::Hold hold(device().queue_gate());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    {
        gpu::SlicedSubmissions scope(device(), mark);
        // Its first slice: the queue write that clears the sum comes first, alone.
        queue().write_buffer(sum, 0, std::as_bytes(std::span(&word, 1)));
        auto encoder = device().create_command_encoder("produce");
        record_produce(encoder, produced, sum);
        queue().submit(encoder.finish());
        // A write after the dispatch, with a submission of its own.
        queue().write_buffer(written, 0, std::as_bytes(std::span(&word, 1)));
        queue().submit(device().create_command_encoder("after").finish());
    }
    const bool sliced = device().has_sliced_work();
    bool done = false;
    queue().on_submitted_work_done([&] { done = true; });
    const bool withdrawn = device().withdraw_sliced_work();
    release.set_value();
    holder.join();
    ASSERT_TRUE(sliced);
    EXPECT_TRUE(withdrawn);
    EXPECT_TRUE(mark->load());
    // Nothing is left to withdraw; the writes still go, and the work still ends.
    EXPECT_FALSE(device().withdraw_sliced_work());
    poll_until_sent();
    device().poll(true);
    EXPECT_TRUE(done);
    const auto as_word = [](const std::vector<std::byte>& bytes) {
        std::uint32_t w = 0;
        std::memcpy(&w, bytes.data(), 4);
        return w;
    };
    EXPECT_EQ(as_word(read_buffer(written)), word);
    // The dispatch never ran: the sum is as written and the texture as made.
    EXPECT_EQ(as_word(read_buffer(sum)), word);
    EXPECT_EQ(bytes(produced), std::vector<std::byte>(std::size_t{kWidth} * kHeight * 8));
}

TEST_F(SlicedSubmissions, WorkWithoutAMarkIsNeverWithdrawn) {
    const Results whole = run(false);
    device().set_slice_budget(1ns);
    auto mark = std::make_shared<std::atomic<bool>>(false);
    const Results sliced = run(true, [&] {
        ASSERT_TRUE(device().has_sliced_work());
        EXPECT_FALSE(device().withdraw_sliced_work());
        poll_until_sent();
    });
    EXPECT_FALSE(mark->load());
    EXPECT_EQ(sliced.consumed, whole.consumed);
    EXPECT_EQ(sliced.sum, whole.sum);
    // A scope without a mark inside one with a mark keeps the outer one.
    auto produced = texture(device(), "produced");
    auto sum = testing::storage_buffer(context(), "sum", 4);
    {
        gpu::SlicedSubmissions outer(device(), mark);
        submit_produce_in_slices(produced, sum);
    }
    EXPECT_TRUE(device().withdraw_sliced_work());
    EXPECT_TRUE(mark->load());
    poll_until_sent();
}

}  // namespace sliced_submissions_test
}  // namespace irisel
