/*
 * Completes events from a shared scope and sends them one at a time on a thread of its own.
 * `capture` merges the scope, runs the hook and puts the finished envelope on a bounded queue,
 * from which `run` hands it to `send`. One mutex guards the scope, another the queue with its
 * flags, and no method holds both at once. The condition variable serves both ways: it tells the
 * sender of new work and `close` of an emptied queue.
 */
#include "app/reports/client.hpp"

#include <cstdio>
#include <curl/curl.h>
#include <fmt/format.h>
#include <memory>
#include <mutex>

#include "app/reports/hooks.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"

namespace vantrel::reports {
namespace {

constexpr std::string_view target = "vantrel::reports";

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Without a write function libcurl prints the response to standard output. Returning less than the
// full size would abort the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

Client::Client(Dsn dsn, ClientOptions options) : dsn_(std::move(dsn)), options_(std::move(options)) {
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, when all members that `run` uses are ready.
    sender_ = base::spawn_named("crash-reports", [this] { run(); });
}

Client::~Client() {
    // A zero time-out only refuses new events and doesn't wait.
    close(std::chrono::milliseconds(0));
    {
        std::scoped_lock lock(queue_mutex_);
        // Set under the mutex, so the sender can't miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    queue_changed_.notify_all();
    // `run` returns only with an empty queue, so this waits until the envelopes still queued have
    // been tried.
    if (sender_.joinable()) sender_.join();
}

void Client::debug_line(const std::string& text) const {
    if (options_.debug) std::fputs(fmt::format("[vantrel::reports] {}\n", text).c_str(), stderr);
}

void Client::capture(Event event) {
    {
        std::scoped_lock lock(scope_mutex_);
        event.release = options_.release;
        event.environment = options_.environment;
        for (const auto& [key, value] : tags_) event.tags.emplace(key, value);
        for (const auto& [key, value] : contexts_.items())
            if (!event.contexts.contains(key)) event.contexts[key] = value;
        // The scope's breadcrumbs go in front of those the event brings.
        event.breadcrumbs.insert(event.breadcrumbs.begin(), breadcrumbs_.begin(), breadcrumbs_.end());
    }
    // Runs without the scope lock, so a slow hook doesn't hold up threads that set tags or add
    // breadcrumbs.
    auto kept = before_send(std::move(event));
    if (!kept) {
        debug_line("event dropped by the before-send hook");
        return;
    }
    std::string body = envelope(*kept, dsn_.text);
    {
        std::scoped_lock lock(queue_mutex_);
        // The envelope being sent has already left the queue and doesn't count towards the limit.
        if (closed_ || queue_.size() >= queue_limit) {
            debug_line("event dropped: the client is closed or its queue is full");
            return;
        }
        queue_.push_back(std::move(body));
    }
    debug_line(fmt::format("event {} queued", kept->event_id));
    queue_changed_.notify_all();
}

void Client::add_breadcrumb(Breadcrumb breadcrumb) {
    auto kept = before_breadcrumb(std::move(breadcrumb));
    std::scoped_lock lock(scope_mutex_);
    breadcrumbs_.push_back(std::move(kept));
    while (breadcrumbs_.size() > options_.max_breadcrumbs) breadcrumbs_.pop_front();
}

void Client::set_tag(const std::string& key, const std::string& value) {
    std::scoped_lock lock(scope_mutex_);
    tags_[key] = value;
}

void Client::set_context(const std::string& key, nlohmann::json value) {
    std::scoped_lock lock(scope_mutex_);
    contexts_[key] = std::move(value);
}

bool Client::close(std::chrono::milliseconds timeout) {
    std::unique_lock lock(queue_mutex_);
    closed_ = true;
    // An empty queue is not enough, as the last envelope may still be on its way. True doesn't
    // mean that the service accepted them: `run` ignores the result of `send`.
    return queue_changed_.wait_for(lock, timeout, [this] { return queue_.empty() && !sending_; });
}

void Client::run() {
    std::unique_lock lock(queue_mutex_);
    while (true) {
        queue_changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Reached with an empty queue only when `stop_` is set.
        if (queue_.empty()) return;
        std::string body = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the removal, so `close` can't find the queue empty and
        // nothing being sent in between.
        sending_ = true;
        // `capture` must not wait for the network, which can take up to 15 seconds.
        lock.unlock();
        send(body);
        lock.lock();
        sending_ = false;
        queue_changed_.notify_all();
    }
}

bool Client::send(const std::string& body) {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        base::log::debug(target, "Could not send a crash report: no transfer handle");
        return false;
    }
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/x-sentry-envelope"));
    headers.reset(curl_slist_append(headers.release(), dsn_.auth_header().c_str()));
    // No "100 Continue" round trip: the body follows at once.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    const std::string url = dsn_.envelope_url();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps the pointer and doesn't copy the body, so `body` must live until the transfer
    // ends. The same holds for the header list.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Certificates are checked; http_proxy, https_proxy and no_proxy are honoured by libcurl.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which doesn't suit a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 15000L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts an answer such as 404 or 500 as a successful transfer, so the status needs
    // its own check. Redirects are not followed, so a 302 is a failure too.
    if (result != CURLE_OK || status < 200 || status >= 300) {
        const std::string reason =
            result != CURLE_OK ? std::string(curl_easy_strerror(result)) : fmt::format("HTTP status {}", status);
        base::log::debug(target, "Could not send a crash report: {}", reason);
        debug_line(fmt::format("send failed: {}", reason));
        return false;
    }
    debug_line("envelope sent");
    return true;
}

}  // namespace vantrel::reports
