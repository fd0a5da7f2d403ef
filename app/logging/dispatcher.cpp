/*
 * Sends a kept log record to the terminal and to the log file, each under its own mutex. write()
 * prints the line first, then hands it to the file writer or, until attach_file() has been called,
 * adds it to the held lines.
 */
#include "app/logging/dispatcher.hpp"

#include <cerrno>
#include <unistd.h>

#include "app/logging/filter.hpp"

#include <fmt/format.h>

namespace vantrel::logging {

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        // A short write goes on with the rest: if 60 of 100 bytes were taken, the next round
        // offers the last 40.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

Dispatcher::Dispatcher(Terminal terminal, Clock clock)
    : terminal_(terminal ? std::move(terminal) : [](std::string_view text) { write_all(STDERR_FILENO, text); }),
      clock_(clock ? std::move(clock) : [] { return Time(std::chrono::system_clock::now()); }) {}

void Dispatcher::write(const base::log::Line& line) {
    if (!keep(line.level, line.target)) return;
    // Read once, so both outputs show the same moment for a record.
    const Time now = clock_();
    {
        std::scoped_lock lock(terminal_mutex_);
        terminal_(line_text(line, now, Output::terminal));
    }
    FileWriter* writer = nullptr;
    {
        std::scoped_lock lock(file_mutex_);
        writer = writer_.get();
        if (!writer && holding_ && held_.size() < held_limit) held_.push_back(line_text(line, now, Output::file));
    }
    // Set once and kept: the write, which may wait a moment, holds no other thread's line up.
    if (writer) writer->write(line_text(line, now, Output::file), line.level <= base::log::Level::info);
}

void Dispatcher::attach_file(base::Fd file) {
    std::scoped_lock lock(file_mutex_);
    if (!holding_) return;
    holding_ = false;
    if (file.valid()) {
        writer_ = std::make_unique<FileWriter>(std::move(file), [this](std::uint64_t dropped) {
            return line_text({base::log::Level::warn, "vantrel::logging",
                              fmt::format("{} log {} left out: the log file's disk took none for a while", dropped,
                                          dropped == 1 ? "line was" : "lines were")},
                             Time(std::chrono::system_clock::now()), Output::file);
        });
        // Handed over with the file mutex still held: another thread can't get hold of the writer
        // yet, so no newer line reaches the file before the held ones.
        for (std::string& text : held_) writer_->write(std::move(text));
    }
    held_.clear();
    held_.shrink_to_fit();
}

}  // namespace vantrel::logging
