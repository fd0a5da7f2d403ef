#pragma once
// Loopback TCP with time limits: connecting, sending and reading lines all wait through poll, so
// a silent or slow peer holds nobody past the time given to it. A stop descriptor, when given,
// ends any wait at once.
#include "base/error.hpp"
#include "base/fd.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::single_instance {

using Clock = std::chrono::steady_clock;

// What a connection may still spend: each wait at most `per_wait`, all of them together ending at
// `deadline`.
struct Limits {
    Clock::time_point deadline;
    std::chrono::milliseconds per_wait;
    int stop_fd = -1;
};

base::Result<base::Fd> connect_loopback(std::uint16_t port, std::chrono::milliseconds limit);
// A non-blocking listening socket on 127.0.0.1 at a port the system chooses.
base::Result<base::Fd> listen_loopback();
base::Result<std::uint16_t> local_port(int fd);
base::Result<void> send_all(int fd, std::string_view bytes, const Limits& limits);

// Reads lines through one buffer, so bytes after a line feed wait for the next line.
class LineReader {
public:
    LineReader(int fd, Limits limits) : fd_(fd), limits_(limits) {}

    // The next line with its line feed, or what came before the end of the stream. Fails when more
    // than `max_bytes` come before the line feed, on a time-out, a read error or a stop.
    base::Result<std::string> read_line(std::size_t max_bytes);

private:
    int fd_;
    Limits limits_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace vantrel::single_instance
