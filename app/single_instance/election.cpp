/*
 * Settles a start by trying, in turn, to hand its path over and to take the lock, round after
 * round until one works, the lock can't be had at all or patience runs out. A result with neither
 * set means running without a lock.
 */
#include "app/single_instance/election.hpp"

#include "app/single_instance/hand_over.hpp"
#include "app/single_instance/marker.hpp"
#include "base/log.hpp"

#include <thread>

namespace vantrel::single_instance {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kRetry{20};

}  // namespace

Election take_part(const std::optional<std::filesystem::path>& path, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    bool waiting = false;
    for (;;) {
        if (hand_over(path)) return {true, {}};
        auto lock = InstanceLock::try_take();
        if (!lock) {
            base::log::warn(log_target, "Not waiting for other starts: {}", lock.error().full());
            return {};
        }
        if (*lock) return {false, std::move(**lock)};
        // Checked after both tries, so a patience of zero still gives each of them one go. With
        // 10,000 ms and 20 ms of sleep a round there are at most about 500 rounds.
        if (Clock::now() >= deadline) {
            base::log::warn(log_target, "Another start holds the instance lock but takes no start in: running beside it");
            return {};
        }
        if (!waiting) base::log::info(log_target, "Another VANTReL is starting or quitting: waiting for it");
        waiting = true;
        std::this_thread::sleep_for(kRetry);
    }
}

}  // namespace vantrel::single_instance
