#pragma once
// std::async(std::launch::async, …) on a thread of the program's own: named, and with its
// alternate signal stack, so that a crash there (a stack overflow too) still leaves its record.
// As with std::async, the result waits for its thread when it goes.
#include "base/thread.hpp"

#include <future>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace base {

template <class R>
class Async {
public:
    Async() = default;
    Async(std::future<R> future, std::thread thread) : future_(std::move(future)), thread_(std::move(thread)) {}
    Async(Async&&) noexcept = default;
    Async& operator=(Async&& other) noexcept {
        join();
        future_ = std::move(other.future_);
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~Async() { join(); }

    bool valid() const { return future_.valid(); }
    void wait() const { future_.wait(); }
    R get() {
        if constexpr (std::is_void_v<R>) {
            future_.get();
            join();
        } else {
            R value = future_.get();
            join();
            return value;
        }
    }

private:
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    std::future<R> future_;
    std::thread thread_;
};

template <class F>
Async<std::invoke_result_t<std::decay_t<F>>> run_async(std::string name, F&& body) {
    using R = std::invoke_result_t<std::decay_t<F>>;
    std::packaged_task<R()> task(std::forward<F>(body));
    auto future = task.get_future();
    std::thread thread = spawn_named(std::move(name), [task = std::move(task)]() mutable { task(); });
    return Async<R>(std::move(future), std::move(thread));
}

}  // namespace base
