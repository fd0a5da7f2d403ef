#pragma once
// The primary instance's side: a loopback listener whose port and token are published in the
// file "instance", and the thread "single-instance" that takes one start's path at a time.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/single_instance/instance_lock.hpp"
#include "base/fd.hpp"

namespace vantrel::single_instance {

using HandedPath = std::optional<std::filesystem::path>;
// Takes each accepted path (none: only bring the window forward) on the listener thread.
using Post = std::function<void(HandedPath)>;
// Takes each accepted path on the UI thread.
using Receiver = std::function<void(HandedPath)>;

// The first line carries the token (32 digits, white space may follow), the second a path.
inline constexpr std::size_t kMaxTokenLine = 64;
inline constexpr std::size_t kMaxPathLine = 4096;  // PATH_MAX

class Listener {
public:
    Listener(base::Fd socket, std::uint16_t port, std::string token, Post post, InstanceLock lock = {});
    // Stops the thread and waits for it.
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& token() const { return token_; }
    // Called on the UI thread; the paths of handovers from now on (and of those that came before
    // the event loop ran) go to it.
    void set_receiver(Receiver receiver);
    // Ends the thread: a connection being served is closed without a reply; no new one is taken.
    // The instance lock goes last, once later starts are refused.
    void stop();

    // The program's delivery: to the UI thread, where the receiver takes the path; paths that come
    // before the event loop runs wait for it.
    struct Inbox;
    static Post to_ui(const std::shared_ptr<Inbox>& inbox);
    const std::shared_ptr<Inbox>& inbox() const { return inbox_; }

private:
    void serve();

    base::Fd socket_;
    base::Fd stop_;
    std::uint16_t port_;
    std::string token_;
    Post post_;
    std::shared_ptr<Inbox> inbox_;
    InstanceLock lock_;
    std::thread thread_;
    std::once_flag stopped_;
};

// Listens, writes the file and starts the thread; every failure is a warning "Not listening for
// other starts: {}" and none. `post` replaces the delivery to the UI thread (tests).
std::unique_ptr<Listener> listen(Post post = {});
// The same for the start that took the instance lock: the listener holds it until it stops, and a
// failure lets it go at once, so that later starts don't wait for a listener that never comes.
std::unique_ptr<Listener> listen(InstanceLock lock, Post post = {});

}  // namespace vantrel::single_instance
