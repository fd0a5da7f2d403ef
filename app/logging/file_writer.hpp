#pragma once
// The log file's lines, written on a thread of their own. A caller waits for its line while the
// write goes on, so that lines reach the file in order and before the caller goes on (a process
// that ends at once keeps them); a write that hangs (the log's disk frozen or stalled) is waited
// for a moment only, and until it ends no caller waits at all: a stuck log disk never holds a
// thread that logs, the quit's rescue of unsaved edits among them.
#include "base/fd.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::logging {

class FileWriter {
public:
    // The line written once lines had to be left out, given how many.
    using DroppedLine = std::function<std::string(std::uint64_t dropped)>;

    // What waits for a stuck write is held up to this many bytes; later lines are left out.
    static constexpr std::size_t held_bytes = std::size_t{4} << 20;
    // A write that takes longer counts as stuck.
    static constexpr std::chrono::milliseconds stuck_after{100};

    FileWriter(base::Fd file, DroppedLine dropped_line);
    // Writes what is held, then ends its thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // `wait`: whether the caller waits (a moment at most) for the line to be written. Lines of
    // detail come by the thousand: they are handed over without waiting, and written in order
    // before any later line that is waited for.
    void write(std::string line, bool wait = true);

private:
    void run();

    base::Fd file_;
    DroppedLine dropped_line_;
    std::mutex mutex_;
    std::condition_variable queued_, written_;
    std::vector<std::string> lines_;
    std::size_t bytes_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t queued_count_ = 0;   // lines handed over so far
    std::uint64_t written_count_ = 0;  // of them, those written (or given up on by the file)
    std::optional<std::chrono::steady_clock::time_point> writing_since_;
    bool idle_ = false;  // the thread waits for lines
    bool stopping_ = false;
    int owner_ = 0;  // the process the thread runs in
    std::thread thread_;
};

}  // namespace vantrel::logging
