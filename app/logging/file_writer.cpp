#include "app/logging/file_writer.hpp"

#include "app/logging/dispatcher.hpp"
#include "base/thread.hpp"

#include <unistd.h>

namespace vantrel::logging {

FileWriter::FileWriter(base::Fd file, DroppedLine dropped_line)
    : file_(std::move(file)), dropped_line_(std::move(dropped_line)), owner_(::getpid()) {
    thread_ = base::spawn_named("log-writer", [this] { run(); });
}

FileWriter::~FileWriter() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    thread_.join();
}

void FileWriter::write(std::string line, bool wait) {
    // A forked child has no writer thread (and the lock may be the parent's): it writes itself.
    if (::getpid() != owner_) return write_all(file_.get(), line);
    std::unique_lock lock(mutex_);
    if (bytes_ + line.size() > held_bytes) {
        ++dropped_;
        return;
    }
    bytes_ += line.size();
    lines_.push_back(std::move(line));
    const auto mine = ++queued_count_;
    if (std::exchange(idle_, false)) queued_.notify_one();
    if (!wait) return;
    // A write that has hung already isn't waited for again, nor one that hangs now.
    const auto stuck = [this] {
        return writing_since_ && std::chrono::steady_clock::now() - *writing_since_ > stuck_after;
    };
    // A writer that is slow to be given the processor is waited for a while, not for ever.
    const auto until = std::chrono::steady_clock::now() + 10 * stuck_after;
    while (written_count_ < mine && !stuck() && std::chrono::steady_clock::now() < until)
        written_.wait_for(lock, stuck_after / 5);
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = true;
        queued_.wait(lock, [this] { return stopping_ || !lines_.empty(); });
        idle_ = false;
        if (lines_.empty()) return;
        auto lines = std::exchange(lines_, {});
        const auto dropped = std::exchange(dropped_, 0);
        bytes_ = 0;
        writing_since_ = std::chrono::steady_clock::now();
        lock.unlock();
        // One write per line: another process may append to the same file.
        for (const auto& line : lines) write_all(file_.get(), line);
        if (dropped > 0 && dropped_line_) write_all(file_.get(), dropped_line_(dropped));
        lock.lock();
        writing_since_.reset();
        written_count_ += lines.size();
        written_.notify_all();
    }
}

}  // namespace vantrel::logging
