#pragma once
// A channel that holds at most `capacity` values: a sender blocks while it is full. Closing it
// (at shutdown, or when its receiver is gone) fails every send and, once drained, every
// receive, waking whoever waits.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace vantrel::library::thumbnails {

template <class T>
class BoundedChannel {
public:
    explicit BoundedChannel(std::size_t capacity) : capacity_(capacity) {}

    // False when the channel is closed; the value is dropped.
    bool send(T value) {
        std::unique_lock lock(mutex_);
        not_full_.wait(lock, [&] { return closed_ || queue_.size() < capacity_; });
        if (closed_) return false;
        queue_.push_back(std::move(value));
        lock.unlock();
        not_empty_.notify_one();
        return true;
    }

    // The next value; none once the channel is closed and drained.
    std::optional<T> recv() {
        std::unique_lock lock(mutex_);
        not_empty_.wait(lock, [&] { return closed_ || !queue_.empty(); });
        return pop(lock);
    }

    // As recv, waiting at most `timeout`: none and `timed_out` set when nothing came by then.
    template <class Rep, class Period>
    std::optional<T> recv_for(std::chrono::duration<Rep, Period> timeout, bool& timed_out) {
        std::unique_lock lock(mutex_);
        timed_out = !not_empty_.wait_for(lock, timeout, [&] { return closed_ || !queue_.empty(); });
        return pop(lock);
    }

    void close() {
        {
            std::scoped_lock lock(mutex_);
            closed_ = true;
        }
        not_full_.notify_all();
        not_empty_.notify_all();
    }

    bool closed() const {
        std::scoped_lock lock(mutex_);
        return closed_;
    }

private:
    // The front value, if any, taken under `lock`, which it lets go before waking a sender.
    std::optional<T> pop(std::unique_lock<std::mutex>& lock) {
        if (queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        not_full_.notify_one();
        return value;
    }

    mutable std::mutex mutex_;
    std::condition_variable not_full_;
    std::condition_variable not_empty_;
    std::deque<T> queue_;
    std::size_t capacity_;
    bool closed_ = false;
};

}  // namespace vantrel::library::thumbnails
