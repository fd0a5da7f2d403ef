#include "app/logging/dispatcher.hpp"

#include <cerrno>
#include <unistd.h>

#include "app/logging/filter.hpp"

namespace vantrel::logging {

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

Dispatcher::Dispatcher(Terminal terminal, Clock clock)
    : terminal_(terminal ? std::move(terminal) : [](std::string_view text) { write_all(STDERR_FILENO, text); }),
      clock_(clock ? std::move(clock) : [] { return Time(std::chrono::system_clock::now()); }) {}

void Dispatcher::write(const base::log::Line& line) {
    if (!keep(line.level, line.target)) return;
    const Time now = clock_();
    {
        std::scoped_lock lock(terminal_mutex_);
        terminal_(line_text(line, now, Output::terminal));
    }
    std::scoped_lock lock(file_mutex_);
    if (file_.valid()) {
        // One write per line: another process may append to the same file.
        write_all(file_.get(), line_text(line, now, Output::file));
    } else if (holding_ && held_.size() < held_limit) {
        held_.push_back(line_text(line, now, Output::file));
    }
}

void Dispatcher::attach_file(base::Fd file) {
    std::scoped_lock lock(file_mutex_);
    if (!holding_) return;
    holding_ = false;
    file_ = std::move(file);
    if (file_.valid())
        for (const std::string& text : held_) write_all(file_.get(), text);
    held_.clear();
    held_.shrink_to_fit();
}

}  // namespace vantrel::logging
