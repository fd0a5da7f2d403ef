/*
 * Answers real socket connections with replies set beforehand, one thread for each connection. The
 * accept thread hands every connection to a worker, which reads the request header, looks up the
 * reply for its path and sends it whole, in part or byte by byte. One mutex guards what the test
 * and the threads share, and a condition variable lets the destructor cut short workers that are
 * stalling or trickling. Shutdown first sets the flag, then wakes the waiters and closes the
 * listening socket, and joins the threads last.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1, port chosen by the system, for download tests. Each path
// has a reply: a body, with or without an announced length, optionally cut short, stalled or
// answered with another status.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// The defaults give a plain 200 with the right length. If both stall_after and trickle are set,
// the stall wins and nothing trickles.
struct Reply {
    std::string body;
    int status = 200;
    bool announce_length = true;
    std::size_t announced_extra = 0;       // announce more than is sent, then close
    // 0 sends the header alone. A value beyond the body's size sends the whole body and still
    // holds the line.
    std::optional<std::size_t> stall_after;  // send this many body bytes, then hold the line
    std::chrono::milliseconds trickle{0};    // a pause before each body byte: a slow link
};

class ScriptedHttpServer {
public:
    ScriptedHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The braces leave sin_port at 0, which asks the system for a free port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        // The chosen port is known only after bind, so it is read back from the socket here.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started in the constructor's body, when the members declared after accepter_, such as
        // mutex_ and stopping_, already exist.
        accepter_ = std::thread([this] { accept_loop(); });
    }
    ~ScriptedHttpServer() {
        {
            // Set under the mutex, so that a worker can't test the flag, miss the notification and
            // then sleep for good.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // The accept thread is joined first because it alone adds to workers_; after that the
        // vector can be walked without the lock.
        accepter_.join();
        for (auto& t : workers_) t.join();
    }

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    // Counts requests answered with 404 too. A path never asked for gives 0.
    int requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }
    std::string last_user_agent() {
        std::lock_guard lock(mutex_);
        return user_agent_;
    }

private:
    void accept_loop() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // Held across both the check and the emplace_back, so no worker is added once the flag
            // is set.
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(c);
                return;
            }
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    // send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a
    // client that hung up into an error return; otherwise SIGPIPE would end the test program.
    static void send_all(int c, std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = ::send(c, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void serve(int c) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4:
        // "/a".
        const auto sp1 = request.find(' ');
        const auto sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Reply reply{.body = "not found", .status = 404};
        {
            // The reply is copied under the lock and sent without it, so a later set doesn't
            // change an answer under way.
            std::lock_guard lock(mutex_);
            ++counts_[path];
            if (auto ua = request.find("User-Agent: "); ua != std::string::npos)
                user_agent_ = request.substr(ua + 12, request.find("\r\n", ua) - ua - 12);
            if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
        }
        std::string head = "HTTP/1.0 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        if (reply.announce_length)
            head += "Content-Length: " + std::to_string(reply.body.size() + reply.announced_extra) + "\r\n";
        head += "\r\n";
        send_all(c, head);
        // What goes out at once: 10 bytes for a body of 100 with stall_after 10, none when
        // trickling, otherwise everything.
        const std::size_t first = std::min(reply.body.size(),
                                           reply.stall_after.value_or(reply.trickle.count() > 0 ? 0 : reply.body.size()));
        send_all(c, std::string_view(reply.body).substr(0, first));
        if (reply.stall_after) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_; });
        } else if (reply.trickle.count() > 0) {
            for (std::size_t i = first; i < reply.body.size(); ++i) {
                // The wait is the pause itself. It returns true only when the server is stopping,
                // and then the remaining bytes are dropped.
                std::unique_lock lock(mutex_);
                if (wake_.wait_for(lock, reply.trickle, [this] { return stopping_; })) break;
                // Released before sending, so a slow client doesn't hold up the other connections.
                lock.unlock();
                send_all(c, std::string_view(reply.body).substr(i, 1));
            }
        } else {
            send_all(c, std::string_view(reply.body).substr(first));
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread accepter_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> counts_;
    std::string user_agent_;
};

}  // namespace test_support
