/*
 * Passes values between threads through a queue that the senders and the receiver share by
 * pointer. One mutex guards the queue, the count of senders and the receiver's flag, and a
 * condition variable wakes the receiver for a value or for the last sender's departure. The
 * one-shot reply is the same channel, with a sending end that uses itself up.
 */
#pragma once
// An unbounded multi-producer, single-consumer channel, and a one-shot reply for answering one
// request. A receiver learns when every sender is gone; a sender learns when the receiver is.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace base {

namespace detail {
template <class T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> queue;
    // Counts the Sender objects attached to this state; zero means that no further value can come.
    std::size_t senders = 0;
    bool receiver_alive = true;
};
}  // namespace detail

enum class RecvError { timeout, disconnected };

template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) { attach(); }
    Sender(const Sender& o) : state_(o.state_) { attach(); }
    // The count stays as it is: the new object takes over the old one's place, and the emptied one
    // detaches without effect.
    Sender(Sender&& o) noexcept : state_(std::move(o.state_)) {}
    // Taking `o` by value does the counting. After the swap `o` holds the former state and
    // detaches from it on return, which also makes self-assignment harmless.
    Sender& operator=(Sender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~Sender() { detach(); }

    // False when the receiver is gone (the value is dropped).
    bool send(T value) const {
        if (!state_) return false;
        {
            std::scoped_lock lock(state_->mutex);
            if (!state_->receiver_alive) return false;
            state_->queue.push_back(std::move(value));
        }
        // Notifying after the lock is released spares the woken receiver a wait for the mutex.
        state_->ready.notify_one();
        return true;
    }

    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    void attach() {
        if (!state_) return;
        std::scoped_lock lock(state_->mutex);
        ++state_->senders;
    }
    void detach() {
        if (!state_) return;
        bool last;
        {
            std::scoped_lock lock(state_->mutex);
            last = --state_->senders == 0;
        }
        // A receiver blocked in `recv` has to wake to see that the count reached zero, or it would
        // wait for ever.
        if (last) state_->ready.notify_all();
        state_.reset();
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    Receiver(const Receiver&) = delete;
    ~Receiver() {
        if (!state_) return;
        std::scoped_lock lock(state_->mutex);
        state_->receiver_alive = false;
        // Senders may keep the state alive for long, so values nobody will read are destroyed now.
        // A queued request that holds a ReplySender thereby tells its asker that no answer will
        // come.
        state_->queue.clear();
    }

    // Blocks for the next value; empty once every sender is gone and the queue is drained.
    std::optional<T> recv() {
        std::unique_lock lock(state_->mutex);
        // The condition is checked under the lock before sleeping and after each wake, so an early
        // notification isn't missed and a spurious one does no harm.
        state_->ready.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return pop(lock);
    }

    template <class Clock, class Duration>
    std::expected<T, RecvError> recv_until(std::chrono::time_point<Clock, Duration> deadline) {
        std::unique_lock lock(state_->mutex);
        if (!state_->ready.wait_until(lock, deadline,
                                      [&] { return !state_->queue.empty() || state_->senders == 0; }))
            return std::unexpected(RecvError::timeout);
        auto value = pop(lock);
        // The wait ended without a timeout, so an empty queue here means that the senders are
        // gone. Values still queued are handed out before that is reported.
        if (!value) return std::unexpected(RecvError::disconnected);
        return std::move(*value);
    }

    template <class Rep, class Period>
    std::expected<T, RecvError> recv_for(std::chrono::duration<Rep, Period> timeout) {
        // The steady clock keeps the timeout unaffected by changes to the system time.
        return recv_until(std::chrono::steady_clock::now() + timeout);
    }

    // Never waits for a value. An empty result doesn't tell whether the queue is empty for now or
    // the senders are gone.
    std::optional<T> try_recv() {
        std::unique_lock lock(state_->mutex);
        return pop(lock);
    }

private:
    // The unused lock parameter makes callers show that they hold the mutex.
    std::optional<T> pop(std::unique_lock<std::mutex>&) {
        if (state_->queue.empty()) return std::nullopt;
        T value = std::move(state_->queue.front());
        state_->queue.pop_front();
        return value;
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

// One request, one answer: the receiving side waits, with or without a deadline; a reply
// dropped unanswered wakes it with `disconnected`.
template <class T>
class ReplySender {
public:
    explicit ReplySender(Sender<T> s) : sender_(std::move(s)) {}
    // Callable on an rvalue, as in `std::move(reply).send(x)`. The sender moves into a local that
    // detaches on return, so a second call finds none and returns false. The answer stays queued
    // for the receiver.
    bool send(T value) && {
        Sender<T> s = std::move(sender_);
        return s.send(std::move(value));
    }

private:
    Sender<T> sender_;
};

template <class T>
class ReplyReceiver {
public:
    explicit ReplyReceiver(Receiver<T> r) : receiver_(std::move(r)) {}
    // After the one answer has been taken, a further wait returns empty, the sender being gone.
    std::optional<T> wait() { return receiver_.recv(); }
    template <class Rep, class Period>
    std::expected<T, RecvError> wait_for(std::chrono::duration<Rep, Period> timeout) {
        return receiver_.recv_for(timeout);
    }

private:
    Receiver<T> receiver_;
};

template <class T>
std::pair<ReplySender<T>, ReplyReceiver<T>> reply() {
    auto [tx, rx] = channel<T>();
    // The moves are required: structured bindings aren't moved from implicitly, and Receiver can't
    // be copied.
    return {ReplySender<T>(std::move(tx)), ReplyReceiver<T>(std::move(rx))};
}

}  // namespace base
