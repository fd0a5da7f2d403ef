/*
 * Work passed to execute runs inside a task arena of its own, so parallel loops it starts share
 * that arena's threads. An observer bound to the arena prepares worker threads as they enter.
 */
#include "app/library/thumbnails/decode_pool.hpp"

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

#include <atomic>
#include <string>

#include "base/thread.hpp"

namespace vantrel::library::thumbnails {

struct DecodePool::Arena {
    // Names the arena's own threads as they join it and gives each an alternate signal stack.
    class Namer : public tbb::task_scheduler_observer {
    public:
        explicit Namer(tbb::task_arena& arena) : tbb::task_scheduler_observer(arena) { observe(true); }
        ~Namer() override { observe(false); }
        void on_scheduler_entry(bool worker) override {
            // A thread that enters through execute is not a worker and keeps its own name.
            if (!worker) return;
            base::set_current_thread_name("thumbnail-decode-" + std::to_string(next_++));
            base::ensure_signal_stack();
        }

    private:
        std::atomic<unsigned> next_{0};
    };

    explicit Arena(unsigned threads) : arena(static_cast<int>(threads)), namer(arena) {}
    // Declared before the namer, which is built from it and must stop observing before the arena
    // goes.
    tbb::task_arena arena;
    Namer namer;
};

DecodePool::DecodePool(unsigned threads) : arena_(std::make_unique<Arena>(threads)), threads_(threads) {}

DecodePool::~DecodePool() = default;

void DecodePool::execute(const std::function<void()>& work) { arena_->arena.execute(work); }

}  // namespace vantrel::library::thumbnails
