#include "app/reports/thread_watch.hpp"

#include "app/reports/module_facts.hpp"
#include "base/signal_stack.hpp"
#include "base/thread.hpp"

#include <tbb/task_scheduler_observer.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace vantrel::reports {
namespace {

constexpr auto kModuleLook = std::chrono::milliseconds(500);

// Observes the pool every thread shares when it has no arena of its own.
class PoolStacks : public tbb::task_scheduler_observer {
public:
    PoolStacks() { observe(true); }
    void on_scheduler_entry(bool) override { base::ensure_signal_stack(); }
};

}  // namespace

void watch_threads_and_modules() {
    // Lives as long as the process: the pool's workers join until its end.
    static PoolStacks pool_stacks;
    static std::once_flag once;
    std::call_once(once, [] {
        // A look at the loader's counters costs next to nothing when nothing changed.
        base::spawn_named("module-watch", [] {
            for (;;) {
                std::this_thread::sleep_for(kModuleLook);
                gather_module_facts();
            }
        }).detach();
    });
}

}  // namespace vantrel::reports
