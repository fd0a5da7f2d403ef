#pragma once
// A configuration folder of its own per test, a listener whose accepted paths are collected, and a
// raw loopback client for messages no well-behaved start would send.
#include "app/single_instance/connection.hpp"
#include "app/single_instance/listener.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace single_instance_testing {

using namespace vantrel::single_instance;

class ConfigFolder {
public:
    ConfigFolder() { ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1); }
    std::filesystem::path marker() const { return folder_.path() / "config" / "vantrel" / "instance"; }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    test_support::TempFolder folder_;
};

class Collected {
public:
    Post post() {
        return [this](HandedPath path) {
            std::lock_guard lock(mutex_);
            paths_.push_back(std::move(path));
            changed_.notify_all();
        };
    }
    // Waits up to five seconds for `count` paths.
    std::vector<HandedPath> wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return paths_.size() >= count; });
        return paths_;
    }
    std::vector<HandedPath> now() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<HandedPath> paths_;
};

// Sends the bytes (as far as the listener takes them) and returns whatever comes back until the listener closes the connection.
inline std::string exchange(std::uint16_t port, std::string_view bytes) {
    auto fd = connect_loopback(port, std::chrono::milliseconds(1500));
    EXPECT_TRUE(fd) << fd.error().full();
    if (!fd) return {};
    const Limits limits{Clock::now() + std::chrono::seconds(10), std::chrono::milliseconds(10000)};
    // A listener that cuts a sender off makes the rest of the send fail; what came back still counts.
    (void)send_all(fd->get(), bytes, limits);
    LineReader reader(fd->get(), limits);
    std::string reply;
    while (auto line = reader.read_line(1 << 20)) {
        if (line->empty()) break;
        reply += *line;
    }
    return reply;
}

}  // namespace single_instance_testing
