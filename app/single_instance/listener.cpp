/*
 * Publishes a port and token, then serves one connection at a time on its own thread until
 * stopped. An accepted path goes from serve() through take() to the Post, which by default queues
 * it for the UI thread, where the Inbox passes it to the receiver. The stop descriptor is watched
 * both between connections and during one, so stop() needn't wait for a slow peer.
 */
#include "app/single_instance/listener.hpp"

#include "app/editor/shared/hand_to_ui.hpp"
#include "app/single_instance/connection.hpp"
#include "app/single_instance/marker.hpp"
#include "app/single_instance/token.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "base/unicode.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace vantrel::single_instance {
namespace {

constexpr std::chrono::milliseconds kServeReadLimit{1500};
// One connection in all, however its bytes trickle in: it holds the only listener meanwhile.
constexpr std::chrono::milliseconds kConnectionLimit{3000};

void warn_failed(const base::Error& error) {
    base::log::warn(log_target, "A start's hand-over failed: {}", error.full());
}

// White space at the end only; the text is valid UTF-8.
std::string_view trim_end(std::string_view text) {
    // The end of the trimmed view is measured from the start of the whole text, so leading white
    // space stays: " ab \r\n" gives " ab". A token with a space before it therefore doesn't match.
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return {};
    return text.substr(0, static_cast<std::size_t>(trimmed.data() + trimmed.size() - text.data()));
}

base::Result<std::string> read_text_line(LineReader& reader, std::size_t max_bytes) {
    auto line = reader.read_line(max_bytes);
    if (line && !base::is_valid_utf8(*line)) return base::fail("stream did not contain valid UTF-8");
    return line;
}

// One connection: the token line, the path line, "ok". None when the connection was refused or
// failed (already logged).
std::optional<HandedPath> take(int fd, const std::string& token, int stop_fd) {
    const auto start = Clock::now();
    // One set of limits for both reads and the reply: 3000 ms in all, however many waits of up to
    // 1500 ms they take.
    const Limits limits{start + kConnectionLimit, kServeReadLimit, stop_fd};
    LineReader reader(fd, limits);
    auto first = read_text_line(reader, kMaxTokenLine);
    if (!first) {
        warn_failed(first.error());
        return std::nullopt;
    }
    // Refused without a reply or a log line; the other side sees the connection close and takes
    // that as a failed offer.
    if (!same_token(trim_end(*first), token)) return std::nullopt;
    auto second = read_text_line(reader, kMaxPathLine);
    if (!second) {
        warn_failed(second.error());
        return std::nullopt;
    }
    std::string path = std::move(*second);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // The answer goes out before the path is delivered. If it can't be sent, the path is dropped,
    // because the other start gets no "ok" and keeps the path for itself.
    if (auto sent = send_all(fd, "ok\n", limits); !sent) {
        warn_failed(sent.error());
        return std::nullopt;
    }
    // Accepted, but without a path: the outer optional is set and holds an empty one, which
    // serve() still posts. A plain nullopt would mean that nothing was accepted.
    if (path.empty()) return HandedPath{};
    return HandedPath{std::filesystem::path(std::move(path))};
}

}  // namespace

// Shared between the listener and the calls queued for the UI thread, so a call that runs after
// the listener has gone still finds it.
struct Listener::Inbox {
    std::mutex mutex;
    Receiver receiver;

    void deliver(HandedPath path) {
        // Copied under the mutex and called outside it, so a receiver may itself call
        // set_receiver() without a deadlock. With no receiver set, the path is dropped.
        Receiver receiver_now;
        {
            std::lock_guard lock(mutex);
            receiver_now = receiver;
        }
        base::log::debug(log_target, "Another start handed over {}", path ? path->string() : "no path");
        if (receiver_now) receiver_now(std::move(path));
    }
};

Post Listener::to_ui(const std::shared_ptr<Inbox>& inbox) {
    return [inbox](HandedPath path) {
        editor::shared::hand_to_ui([inbox, path = std::move(path)]() mutable { inbox->deliver(std::move(path)); });
    };
}

Listener::Listener(base::Fd socket, std::uint16_t port, std::string token, Post post, InstanceLock lock)
    : socket_(std::move(socket)),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      port_(port),
      token_(std::move(token)),
      post_(std::move(post)),
      inbox_(std::make_shared<Inbox>()),
      lock_(std::move(lock)) {
    // The thread starts last, in the body, because serve() uses the members set up above; the
    // default Post likewise needs inbox_ to exist.
    if (!stop_.valid()) throw std::system_error(errno, std::generic_category(), "eventfd");
    if (!post_) post_ = to_ui(inbox_);
    thread_ = base::spawn_named("single-instance", [this] { serve(); });
}

Listener::~Listener() { stop(); }

void Listener::set_receiver(Receiver receiver) {
    std::lock_guard lock(inbox_->mutex);
    inbox_->receiver = std::move(receiver);
}

void Listener::stop() {
    // A second call, such as the destructor's after an explicit stop(), does nothing. It must not
    // come from a Post: that runs on the listener thread, which would then join itself.
    std::call_once(stopped_, [this] {
        const std::uint64_t one = 1;
        // serve() never reads this count back, so the descriptor stays readable and ends the
        // current wait as well as a later one.
        [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
        // Joined before the socket is closed, so the thread never polls or accepts on a closed
        // descriptor.
        if (thread_.joinable()) thread_.join();
        // Later starts are refused at once and become primary themselves.
        socket_.close();
        lock_.release();
    });
}

void Listener::serve() {
    for (;;) {
        pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Looked at before the socket, so that a connection arriving together with the stop is not
        // taken.
        if (fds[1].revents != 0) return;
        if (fds[0].revents == 0) continue;
        // The socket doesn't block, so a peer that gave up between poll and here gives an error
        // and another round, not a stuck thread.
        base::Fd connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.valid()) continue;
        auto path = take(connection.get(), token_, stop_.get());
        connection.close();
        if (path) post_(std::move(*path));
    }
}

std::unique_ptr<Listener> listen(Post post) { return listen(InstanceLock(), std::move(post)); }

// The lock is taken by value, so each early return drops it.
std::unique_ptr<Listener> listen(InstanceLock lock, Post post) {
    auto warn = [](const base::Error& error) {
        base::log::warn(log_target, "Not listening for other starts: {}", error.full());
    };
    auto socket = listen_loopback();
    if (!socket) {
        warn(socket.error());
        return nullptr;
    }
    const auto port = local_port(socket->get());
    if (!port) return nullptr;
    auto token = make_token();
    if (!token) {
        warn(token.error());
        return nullptr;
    }
    // Written only once the socket listens: a start that reads the marker can connect right away,
    // and waits in the socket's queue until the thread runs.
    if (auto written = write_marker({*port, *token}); !written) {
        warn(written.error());
        return nullptr;
    }
    try {
        return std::make_unique<Listener>(std::move(*socket), *port, std::move(*token), std::move(post), std::move(lock));
    } catch (const std::system_error& error) {
        warn(base::os_error(error.code().value()));
        return nullptr;
    }
}

}  // namespace vantrel::single_instance
