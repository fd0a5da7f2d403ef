/*
 * Opens, accepts and talks over TCP connections that stay on this machine. Sockets are created
 * non-blocking and waiting is done in one place, wait_for, which sending, reading and connecting
 * share; it applies the overall deadline, the limit for a single wait and the stop descriptor.
 * Reading goes line by line through a buffer that outlives the call, so bytes after a newline wait
 * for the next one.
 */
#include "app/single_instance/connection.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fmt/format.h>
#include <utility>

namespace vantrel::single_instance {
namespace {

constexpr std::size_t kReadChunk = 8 * 1024;

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

base::Error timed_out() { return base::Error("timed out").set_kind("timeout"); }

// Waits until `fd` is ready for `events`; an error when the limits run out or a stop comes.
base::Result<void> wait_for(int fd, short events, const Limits& limits) {
    // The time left is worked out anew on each pass, so signals that interrupt poll can't push the
    // wait past the deadline. Rounding up matters at the end: 0.4 ms left becomes a 1 ms wait, not
    // a zero one that would time out early.
    for (;;) {
        const auto now = Clock::now();
        if (now >= limits.deadline) return std::unexpected(timed_out());
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(limits.deadline - now);
        const auto wait = std::min(left, limits.per_wait);
        std::array<pollfd, 2> fds{pollfd{fd, events, 0}, pollfd{limits.stop_fd, POLLIN, 0}};
        const nfds_t count = limits.stop_fd >= 0 ? 2 : 1;
        const int ready = ::poll(fds.data(), count, static_cast<int>(wait.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(base::os_error(errno));
        }
        // Looked at before the socket, so a stop wins even when data is ready too. Any event
        // counts, a hang-up on the stop descriptor included.
        if (count == 2 && fds[1].revents != 0) return base::fail("stopped");
        if (ready == 0) return std::unexpected(timed_out());
        // Ready can also mean an error or hang-up on `fd`; the caller's next socket call brings
        // that out.
        return {};
    }
}

}  // namespace

base::Result<base::Fd> connect_loopback(std::uint16_t port, std::chrono::milliseconds limit) {
    base::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    const sockaddr_in address = loopback(port);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return std::unexpected(base::os_error(errno));
        if (auto ready = wait_for(fd.get(), POLLOUT, {Clock::now() + limit, limit}); !ready)
            return std::unexpected(ready.error());
        // A finished attempt makes the socket writable whether it succeeded or failed, so the
        // outcome has to be fetched from SO_ERROR.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return std::unexpected(base::os_error(errno));
        if (error != 0) return std::unexpected(base::os_error(error));
    }
    return fd;
}

base::Result<base::Fd> listen_loopback() {
    // Non-blocking: a connection that is gone again between poll and accept must not stall the thread.
    base::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    // Port 0 lets the system pick a free port; local_port reads which one it was.
    const sockaddr_in address = loopback(0);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), SOMAXCONN) != 0)
        return std::unexpected(base::os_error(errno));
    return fd;
}

base::Result<std::uint16_t> local_port(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::unexpected(base::os_error(errno));
    return ntohs(address.sin_port);
}

base::Result<void> send_all(int fd, std::string_view bytes, const Limits& limits) {
    while (!bytes.empty()) {
        if (auto ready = wait_for(fd, POLLOUT, limits); !ready) return ready;
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process. Fewer bytes than asked may go out: if 4 of 10 are taken, the loop waits
        // again and sends the other 6.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return std::unexpected(base::os_error(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return {};
}

// The line comes back with its newline, which `max_bytes` doesn't count: with a limit of 5,
// "hello\n" passes and "hello!" fails even before a newline arrives. At the end of the stream the
// rest is returned without one, so an empty string means nothing is left, while a blank line is
// "\n".
base::Result<std::string> LineReader::read_line(std::size_t max_bytes) {
    for (;;) {
        const auto end = buffer_.find('\n');
        if (end != std::string::npos && end <= max_bytes) {
            std::string line = buffer_.substr(0, end + 1);
            buffer_.erase(0, end + 1);
            return line;
        }
        // Without a newline `end` is npos and the buffer's size decides, so an endless line is
        // refused within one chunk of the limit.
        if (std::min(end, buffer_.size()) > max_bytes)
            return base::fail(fmt::format("a line longer than {} bytes", max_bytes));
        if (ended_) return std::exchange(buffer_, {});
        if (auto ready = wait_for(fd_, POLLIN, limits_); !ready) return std::unexpected(ready.error());
        char chunk[kReadChunk];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return std::unexpected(base::os_error(errno));
        }
        if (got == 0) ended_ = true;
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace vantrel::single_instance
