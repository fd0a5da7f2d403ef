// The queue's gate: while another thread holds it (the window's renderer presenting a frame), the
// engine's submissions neither wait for it nor get lost; they go, in order, when it lets go, and
// ahead of whatever the holder submits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "engine/gpu/queue_gate.hpp"
#include "gpu_fixture.hpp"

namespace irisel {
namespace {

using namespace std::chrono_literals;

class QueueGateTest : public testing::GpuTest {};

gpu::Texture small_texture(const gpu::Device& device) {
    return device.create_texture({"gated", {4, 4, 1}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba8unorm,
                                  gpu::TextureUsage::copy_dst | gpu::TextureUsage::copy_src});
}

void fill(const gpu::Queue& queue, const gpu::Texture& texture, std::uint8_t value) {
    std::vector<std::byte> bytes(4 * 4 * 4, std::byte{value});
    queue.write_texture({texture, 0, {}}, bytes, {0, 16, 4}, {4, 4, 1});
    queue.submit(std::span<const gpu::CommandBuffer>());
}

TEST_F(QueueGateTest, SubmissionsMadeWhileAnotherThreadHoldsTheGateGoInOrderWhenItLetsGo) {
    auto& gate = device().queue_gate();
    auto texture = small_texture(device());
    const auto sent_before = gate.sent_by_holders();
    std::promise<void> held, go;
    std::atomic<bool> let_go{false};
    std::thread holder([&] {
        gpu::QueueGate::Hold hold(gate);
        held.set_value();
        // Lets go when told, or after a while if the engine's thread got stuck at the gate.
        go.get_future().wait_for(10s);
        let_go = true;
    });
    held.get_future().wait();
    fill(queue(), texture, 1);
    fill(queue(), texture, 2);
    EXPECT_FALSE(let_go.load()) << "the engine waited for the gate";
    EXPECT_TRUE(gate.line_waiting());
    go.set_value();
    holder.join();
    EXPECT_FALSE(gate.line_waiting());
    EXPECT_EQ(gate.sent_by_holders(), sent_before + 2);

    auto bytes = readback::copy_texture_bytes(context(), texture);
    ASSERT_TRUE(bytes);
    for (std::byte b : bytes->bytes) ASSERT_EQ(b, std::byte{2});
}

}  // namespace
}  // namespace irisel
