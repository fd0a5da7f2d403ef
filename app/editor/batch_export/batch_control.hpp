#pragma once
// The one piece of state a running batch export shares with the UI thread: what the batch should
// do next, read by the worker before each photo and changed only by the UI's three answers.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel::editor::batch_export {

// 0 and 1 are the stop prompt's answers as the UI passes them.
enum class BatchState : std::uint8_t { StopKeep = 0, StopDelete = 1, Running = 2, Paused = 3 };

class BatchControl {
public:
    BatchState state() const {
        std::lock_guard lock(mutex_);
        return state_;
    }
    // Every change wakes every waiter.
    void set(BatchState state) {
        {
            std::lock_guard lock(mutex_);
            state_ = state;
        }
        changed_.notify_all();
    }
    // The user's stop: the photo in hand is left out, and the stop keeps or deletes no more than
    // the `said` written photos that the question showed (a photo finished meanwhile is left out).
    void stop_as_said(BatchState choice, std::size_t said) {
        {
            std::lock_guard lock(mutex_);
            state_ = choice;
            said_ = said;
            leave_out_ = true;
        }
        changed_.notify_all();
    }
    // A stop that didn't ask (a quit, an eject): the written photos are kept, unless the user's
    // own stop is already under way, whose answer (delete among them) holds.
    void stop_unless_stopped() {
        {
            std::lock_guard lock(mutex_);
            if (state_ == BatchState::Running || state_ == BatchState::Paused) state_ = BatchState::StopKeep;
        }
        changed_.notify_all();
    }
    // Whether the photo in hand is to be left out rather than finished.
    bool leaves_out_photo_in_hand() const {
        std::lock_guard lock(mutex_);
        return leave_out_ && (state_ == BatchState::StopKeep || state_ == BatchState::StopDelete);
    }
    // The written photos the stop was asked over; all of them for a stop that didn't ask.
    std::size_t said() const {
        std::lock_guard lock(mutex_);
        return said_;
    }
    // Sleeps while paused; the state that ended the wait.
    BatchState wait_while_paused() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [this] { return state_ != BatchState::Paused; });
        --waiting_;
        return state_;
    }
    // Whether the worker sleeps on a pause right now.
    bool waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_ > 0 && state_ == BatchState::Paused;
    }

    // The worker's progress, for a quit that can't wait for its report: photos handled so far,
    // and whether it has ended.
    void set_handled(std::size_t handled) {
        std::lock_guard lock(mutex_);
        handled_ = handled;
    }
    std::size_t handled() const {
        std::lock_guard lock(mutex_);
        return handled_;
    }
    // Photos handled that weren't written: their file names, and "{file name}: {error}" lines as
    // the finished batch's notice lists them.
    void add_failure(std::string name, std::string line) {
        std::lock_guard lock(mutex_);
        failed_names_.push_back(std::move(name));
        failures_.push_back(std::move(line));
    }
    std::vector<std::string> failed_names() const {
        std::lock_guard lock(mutex_);
        return failed_names_;
    }
    std::vector<std::string> failures() const {
        std::lock_guard lock(mutex_);
        return failures_;
    }
    void set_ended() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }
    // True when the worker ended within the limit.
    bool wait_until_ended(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return ended_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    BatchState state_ = BatchState::Running;
    std::size_t said_ = std::numeric_limits<std::size_t>::max();
    bool leave_out_ = false;
    int waiting_ = 0;
    std::size_t handled_ = 0;
    std::vector<std::string> failed_names_;
    std::vector<std::string> failures_;
    bool ended_ = false;
};

}  // namespace vantrel::editor::batch_export
