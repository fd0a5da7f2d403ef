#pragma once
// Whether this start runs or hands over: its path goes to the running instance when one takes it
// in; otherwise the start takes the instance lock and becomes that instance. While another start
// holds the lock (it is starting and doesn't listen yet, or its listener has just stopped) this
// one waits and tries again, so that two starts at the same moment end in one window.
#include "app/single_instance/instance_lock.hpp"

#include <chrono>
#include <filesystem>
#include <optional>

namespace vantrel::single_instance {

// Longer than any start takes from the lock to its listener; a holder that still takes no start
// in by then is stuck, and this one runs beside it.
inline constexpr std::chrono::milliseconds kElectionPatience{10'000};

struct Election {
    bool handed_over = false;
    // The lock this start holds as the running instance; empty when it runs without one.
    InstanceLock lock;
};

Election take_part(const std::optional<std::filesystem::path>& path,
                   std::chrono::milliseconds patience = kElectionPatience);

}  // namespace vantrel::single_instance
