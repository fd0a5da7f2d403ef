/*
 * Accepts connections one at a time on a background thread, reads each request to its declared
 * length and stores it under a mutex for the test thread to fetch. The constructor binds, listens
 * and learns the port before it starts the thread, so `port()` and `dsn()` can be used as soon as
 * the object exists. A test hands `dsn()` to the program it runs and then polls with `wait_for()`.
 * The destructor raises the stop flag, joins the thread and closes the socket last, since the
 * thread still polls it until then.
 */
#pragma once
// An HTTP server on 127.0.0.1 and a port of the system's choice that keeps the body of every
// request it receives and answers 200.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct Request {
    std::string head;  // request line and headers
    std::string body;
};

class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 16);
        // The port was left at 0, which lets the system pick a free one, so it has to be read
        // back.
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // An idle thread sees the flag within one 50 ms poll; a client that connected and stays silent
    // can hold the join for up to 5 seconds.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    // The thread keeps `this`, so the object must stay where it was built.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string dsn() const { return "http://key@127.0.0.1:" + std::to_string(port_) + "/1"; }

    std::vector<Request> requests() const {
        std::scoped_lock lock(mutex_);
        return requests_;
    }
    // Waits until at least `count` requests arrived or the time is up.
    std::vector<Request> wait_for(std::size_t count, std::chrono::milliseconds limit) const {
        // May return fewer than `count`; a test that expects nothing to arrive spends the whole
        // limit here.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (requests().size() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return requests();
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            handle(client);
            ::close(client);
        }
    }

    // A request whose client falls silent or closes early is dropped without being stored or
    // answered.
    void handle(int client) {
        std::string data;
        char buffer[4096];
        std::size_t head_end = std::string::npos;
        std::size_t length = 0;
        bool continued = false;
        while (true) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
            if (head_end == std::string::npos) {
                head_end = data.find("\r\n\r\n");
                if (head_end == std::string::npos) continue;
                // Lowered for the search alone; the stored head keeps its case.
                const std::string head = lower(data.substr(0, head_end));
                const auto at = head.find("content-length:");
                // 15 is the length of "content-length:", and `stoul` skips the space after it.
                // Without the header the length stays 0 and the body is empty.
                if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
                if (!continued && head.find("expect: 100-continue") != std::string::npos) {
                    continued = true;
                    write_all(client, "HTTP/1.1 100 Continue\r\n\r\n");
                }
            }
            // The 4 is the blank line: a head of 100 bytes and a length of 20 need 124 bytes.
            if (data.size() >= head_end + 4 + length) break;
        }
        {
            // Stored before the reply, so a client that has its 200 is already counted.
            std::scoped_lock lock(mutex_);
            requests_.push_back({data.substr(0, head_end), data.substr(head_end + 4, length)});
        }
        write_all(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    }

    static std::string lower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
    static void write_all(int fd, const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace test_support
