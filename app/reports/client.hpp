#pragma once
// Our own small crash-report client: a scope (tags, contexts, the last breadcrumbs), the hooks,
// and one sender thread that POSTs envelopes to the service over libcurl.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/reports/dsn.hpp"
#include "app/reports/event.hpp"

namespace vantrel::reports {

struct ClientOptions {
    std::string release = "vantrel@1.1.1";
    std::string environment = "release";
    double sample_rate = 1.0;
    std::size_t max_breadcrumbs = 60;
    std::chrono::milliseconds shutdown_timeout{2000};
    // Client debug lines on standard error (VANTREL_SENTRY_DEBUG present).
    bool debug = false;
};

class Client {
public:
    // Events queued beyond this are dropped (the repeat filter lets at most 30 through anyway).
    static constexpr std::size_t queue_limit = 32;

    Client(Dsn dsn, ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Completes the event from the scope, passes it through the before-send hook and queues it.
    void capture(Event event);
    void add_breadcrumb(Breadcrumb breadcrumb);
    void set_tag(const std::string& key, const std::string& value);
    void set_context(const std::string& key, nlohmann::json value);

    // Stops taking events and waits up to the time-out for the queued ones to be sent. True when
    // the queue was emptied.
    bool close(std::chrono::milliseconds timeout);

    const ClientOptions& options() const { return options_; }

private:
    void run();
    bool send(const std::string& body);
    void debug_line(const std::string& text) const;

    Dsn dsn_;
    ClientOptions options_;
    std::mutex scope_mutex_;
    std::map<std::string, std::string> tags_;
    nlohmann::json contexts_ = nlohmann::json::object();
    std::deque<Breadcrumb> breadcrumbs_;

    std::mutex queue_mutex_;
    std::condition_variable queue_changed_;
    std::deque<std::string> queue_;
    bool sending_ = false;
    bool closed_ = false;
    bool stop_ = false;
    std::thread sender_;
};

}  // namespace vantrel::reports
