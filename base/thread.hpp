#pragma once
// Threads carry names ("edit-store", "thumbnail-worker-0") so that logs, debuggers and crash
// reports tell them apart. Linux keeps at most 15 bytes of a name. Each thread started here gets
// its own alternate signal stack, so a crash record is written even for a stack overflow.
#include "base/signal_stack.hpp"

#include <string>
#include <thread>
#include <utility>

namespace base {

void set_current_thread_name(const std::string& name);
std::string current_thread_name();

// The processors this process may run on: its affinity mask (taskset, a container's cpuset), else
// what the system reports; 0 when it reports nothing.
unsigned usable_processors();

template <class F>
std::thread spawn_named(std::string name, F&& body) {
    return std::thread([name = std::move(name), body = std::forward<F>(body)]() mutable {
        set_current_thread_name(name);
        ensure_signal_stack();
        body();
    });
}

}  // namespace base
