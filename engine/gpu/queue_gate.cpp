/*
 * Passes submissions to the VkQueue in the order they were queued, without making the sending
 * thread wait for the gate. send appends to line_ and tries to take gate_; if another thread has
 * it, that thread sends the line in leave. gate_ guards calls into the queue, while line_mutex_
 * guards the line, the counters and the stored failure, so work can be queued during a Vulkan
 * call.
 */
#include "engine/gpu/queue_gate.hpp"

#include <utility>

namespace irisel::gpu {

VkResult QueueGate::send(const Submission& submission) {
    std::uint64_t number = 0;
    {
        std::scoped_lock lock(line_mutex_);
        // Numbers start at 1, which leaves 0, the default for `mine`, to mean that no submission
        // in the line is the caller's.
        number = ++numbered_;
        line_.emplace_back(number, submission);
    }
    return flush(number).value_or(VK_SUCCESS);
}

std::optional<VkResult> QueueGate::flush(std::uint64_t mine) {
    std::optional<VkResult> result;
    for (;;) {
        std::unique_lock gate(gate_, std::try_to_lock);
        if (!gate) return result;  // the holder sends the line when it lets go
        // The result is kept over further rounds of the loop, since a later round may send just
        // other threads' work.
        if (auto sent = send_line_locked(false, mine)) result = sent;
        gate.unlock();
        // A submission queued between the send and the unlock found the gate held: it is ours.
        std::scoped_lock lock(line_mutex_);
        if (line_.empty()) return result;
    }
}

void QueueGate::enter(Line line) {
    gate_.lock();
    entered_ = std::chrono::steady_clock::now();
    if (line == Line::first) send_line_locked(true);
}

void QueueGate::leave(Line line) {
    // Just the Line::after holds count towards the average. Three parts old to one part new: after
    // 4 ms, a hold of 8 ms gives (3 * 4 + 8) / 4 = 5 ms. The first hold is taken as it is.
    if (line == Line::after) {
        const auto held = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - entered_);
        const std::int64_t old = recent_hold_ns_.load(std::memory_order_relaxed);
        recent_hold_ns_.store(old == 0 ? held.count() : (3 * old + held.count()) / 4, std::memory_order_relaxed);
    }
    send_line_locked(true);
    gate_.unlock();
    // Work queued after the send above but before the unlock found the gate held, so it is sent
    // now.
    flush();
}

std::chrono::nanoseconds QueueGate::recent_hold() const {
    return std::chrono::nanoseconds(recent_hold_ns_.load(std::memory_order_relaxed));
}

std::optional<VkResult> QueueGate::send_line_locked(bool by_holder, std::uint64_t mine) {
    std::deque<std::pair<std::uint64_t, Submission>> line;
    {
        std::scoped_lock lock(line_mutex_);
        // Takes the line in one step, so line_mutex_ isn't held during vkQueueSubmit2 and other
        // threads can keep queuing.
        line.swap(line_);
        if (by_holder) sent_by_holders_ += line.size();
        sent_ += line.size();
    }
    std::optional<VkResult> mine_result;
    for (const auto& [number, s] : line) {
        VkCommandBufferSubmitInfo commands{VK_STRUCTURE_TYPE_COMMAND_BUFFER_SUBMIT_INFO};
        commands.commandBuffer = s.commands;
        VkSemaphoreSubmitInfo signals[2]{{VK_STRUCTURE_TYPE_SEMAPHORE_SUBMIT_INFO}, {VK_STRUCTURE_TYPE_SEMAPHORE_SUBMIT_INFO}};
        std::uint32_t count = 0;
        for (const auto& signal : s.timeline_signals) {
            // Unset signals are skipped and the rest packed to the front, as Vulkan reads the
            // first `count` entries.
            if (!signal.semaphore) continue;
            signals[count].semaphore = signal.semaphore;
            signals[count].value = signal.value;
            signals[count++].stageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
        }
        VkSubmitInfo2 submit{VK_STRUCTURE_TYPE_SUBMIT_INFO_2};
        submit.commandBufferInfoCount = s.commands ? 1 : 0;
        submit.pCommandBufferInfos = &commands;
        submit.signalSemaphoreInfoCount = count;
        submit.pSignalSemaphoreInfos = signals;
        const VkResult result = vkQueueSubmit2(queue_, 1, &submit, s.fence);
        // The caller gets its own result directly. A failure of another thread's submission is
        // stored for take_failure, and a later one doesn't replace it.
        if (number == mine) {
            mine_result = result;
        } else if (result != VK_SUCCESS) {
            std::scoped_lock lock(line_mutex_);
            if (!failure_) failure_ = result;
        }
    }
    return mine_result;
}

std::optional<VkResult> QueueGate::take_failure() {
    std::scoped_lock lock(line_mutex_);
    // Reading clears the stored failure, so one failure is reported once.
    return std::exchange(failure_, std::nullopt);
}

bool QueueGate::line_waiting() const {
    std::scoped_lock lock(line_mutex_);
    return !line_.empty();
}

std::uint64_t QueueGate::sent_by_holders() const {
    std::scoped_lock lock(line_mutex_);
    return sent_by_holders_;
}

std::uint64_t QueueGate::sent() const {
    std::scoped_lock lock(line_mutex_);
    return sent_;
}

}  // namespace irisel::gpu
