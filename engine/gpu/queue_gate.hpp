#pragma once
// The one point where submissions reach a device's queue. Vulkan lets one thread at a time use a
// queue, and the device may have only one; the window's renderer shares it from a thread of its
// own. Whoever holds the gate submits. The engine never waits for the gate: what it submits while
// another thread holds it waits in line and goes when that thread lets go, and a holder sends the
// line before its own call, so the engine's work keeps its order and goes ahead of anything
// (a frame that samples its results) submitted after it.
#include <vulkan/vulkan.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace irisel::gpu {

class QueueGate {
public:
    explicit QueueGate(VkQueue queue) : queue_(queue) {}
    QueueGate(const QueueGate&) = delete;
    QueueGate& operator=(const QueueGate&) = delete;

    // One submission of the engine's: a command buffer (or none) and up to two semaphore signals
    // (a binary semaphore ignores the value), and a fence signalled with it (or none).
    struct Submission {
        VkCommandBuffer commands = VK_NULL_HANDLE;
        struct Signal {
            VkSemaphore semaphore = VK_NULL_HANDLE;
            std::uint64_t value = 0;
        };
        Signal timeline_signals[2];
        VkFence fence = VK_NULL_HANDLE;
    };
    // Queues the submission and sends the line unless another thread holds the gate. The
    // result of the submission when it went now; success when it waits in line (a failure
    // there is told by take_failure).
    VkResult send(const Submission& submission);

    // Holds the gate for a call of another user of the queue (or a wait on the whole device).
    // The engine's line goes first, so that a frame submitted now comes after the work it
    // samples, unless the call needs nothing of it (a present, which would then wait for it);
    // at the end the line goes again with what came meanwhile.
    enum class Line : std::uint8_t { first, after };
    class Hold {
    public:
        explicit Hold(QueueGate& gate, Line line = Line::first) : gate_(gate), line_(line) { gate_.enter(line); }
        ~Hold() { gate_.leave(line_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QueueGate& gate_;
        Line line_;
    };

    // The first failure, since the last call, of a submission another thread sent, if any.
    std::optional<VkResult> take_failure();
    // True while submissions wait in line.
    bool line_waiting() const;
    // Submissions of the line sent by a thread that held the gate for a call of its own.
    std::uint64_t sent_by_holders() const;
    // Submissions of the line sent so far (tests).
    std::uint64_t sent() const;
    // How long the other user's calls that wait for the queue (presents) have lately held the
    // gate: about what its frames cost the device. Zero when nobody else uses the queue.
    std::chrono::nanoseconds recent_hold() const;

private:
    void enter(Line line);
    void leave(Line line);
    // Sends the line while nobody else holds the gate; the result of submission `mine` if sent.
    std::optional<VkResult> flush(std::uint64_t mine = 0);
    std::optional<VkResult> send_line_locked(bool by_holder, std::uint64_t mine = 0);

    VkQueue queue_;
    std::mutex gate_;                // held by whoever calls into the queue
    mutable std::mutex line_mutex_;  // guards the fields below
    std::deque<std::pair<std::uint64_t, Submission>> line_;  // with their numbers
    std::uint64_t numbered_ = 0;
    std::optional<VkResult> failure_;
    std::uint64_t sent_by_holders_ = 0;
    std::uint64_t sent_ = 0;
    std::chrono::steady_clock::time_point entered_;  // of the holder, under the gate
    std::atomic<std::int64_t> recent_hold_ns_{0};
};

}  // namespace irisel::gpu
