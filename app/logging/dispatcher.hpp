#pragma once
// The process's log sink: keeps the records the filter passes and writes each as one whole line
// to standard error (coloured) and to the log file (plain, through its own writer thread). Until
// the file is attached, file lines are held, so that the lines written before the single-instance
// handover still reach the file that this process turns out to own or share.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/line_format.hpp"
#include "app/logging/file_writer.hpp"
#include "base/fd.hpp"
#include "base/log.hpp"

namespace vantrel::logging {

class Dispatcher {
public:
    using Terminal = std::function<void(std::string_view)>;
    using Clock = std::function<Time()>;

    // At most this many lines are held for the file; later ones reach standard error only.
    static constexpr std::size_t held_limit = 10'000;

    // By default standard error and the system clock.
    explicit Dispatcher(Terminal terminal = {}, Clock clock = {});

    void write(const base::log::Line& line);

    // Writes the held lines into `file` and every later line too; an invalid descriptor drops
    // them and ends the file output. Only the first call counts.
    void attach_file(base::Fd file);

private:
    Terminal terminal_;
    Clock clock_;
    std::mutex terminal_mutex_;
    std::mutex file_mutex_;
    bool holding_ = true;
    std::vector<std::string> held_;
    std::unique_ptr<FileWriter> writer_;
};

// Writes the whole text, retrying short writes and interruptions; errors are dropped.
void write_all(int fd, std::string_view text);

}  // namespace vantrel::logging
