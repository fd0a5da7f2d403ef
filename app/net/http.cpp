#include "app/net/http.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace vantrel::net {
namespace {

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};

bool loopback_host(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return std::nullopt;
    std::unique_ptr<char, CurlFree> owned(raw);
    return std::string(raw);
}

base::Error failed(std::string_view kind, std::string message) {
    base::Error e(std::move(message));
    e.set_kind(std::string(kind));
    return e;
}

using Clock = std::chrono::steady_clock;

struct Transfer {
    const OnLength* on_length;
    const Sink* sink;
    CURL* easy;
    std::uint64_t max_bytes;
    Clock::duration stall_limit;
    std::uint64_t received = 0;
    bool started = false;
    std::optional<std::string> refusal;
    // Any byte in either direction, headers included, counts as progress.
    Clock::time_point last_progress = Clock::now();
    curl_off_t last_down = 0, last_up = 0;
    bool stalled = false;
};

std::string duration_text(std::chrono::milliseconds d) {
    if (d.count() % 1000 == 0) return fmt::format("{} s", d.count() / 1000);
    return fmt::format("{} ms", d.count());
}

// libcurl calls this about once a second even while nothing moves, and more often while bytes flow.
int on_progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto& t = *static_cast<Transfer*>(user);
    const auto now = Clock::now();
    if (down != t.last_down || up != t.last_up) {
        t.last_down = down;
        t.last_up = up;
        t.last_progress = now;
        return 0;
    }
    if (now - t.last_progress < t.stall_limit) return 0;
    t.stalled = true;
    return 1;
}

size_t on_header(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->last_progress = Clock::now();
    return size * count;
}

size_t write_piece(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t.started) {
        t.started = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        std::optional<std::uint64_t> length;
        if (announced >= 0) length = static_cast<std::uint64_t>(announced);
        if (length && *length > t.max_bytes) {
            t.refusal = fmt::format("the response is larger than {} bytes", t.max_bytes);
            return CURL_WRITEFUNC_ERROR;
        }
        if (*t.on_length) (*t.on_length)(length);
    }
    if (t.received + n > t.max_bytes) {
        t.refusal = fmt::format("the response is larger than {} bytes", t.max_bytes);
        return CURL_WRITEFUNC_ERROR;
    }
    t.received += n;
    if (!(*t.sink)(std::string_view(data, n))) {
        t.refusal = "the download was stopped";
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

}  // namespace

base::Result<void> check_url(std::string_view text) {
    global_init();
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
        return base::fail(fmt::format("{} is not a valid URL", text));
    const auto scheme = url_part(url.get(), CURLUPART_SCHEME);
    const auto host = url_part(url.get(), CURLUPART_HOST);
    if (scheme == "https" && host) return {};
    if (scheme == "http" && host && loopback_host(*host)) return {};
    return base::fail(fmt::format("{} does not use https", text));
}

Client::Client(ClientOptions options) : options_(std::move(options)) { global_init(); }

base::Result<void> Client::get(std::string_view url, std::uint64_t max_bytes, const OnLength& on_length,
                               const Sink& sink) const {
    if (auto ok = check_url(url); !ok) return std::unexpected(failed(kRequestFailed, ok.error().message()));
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return std::unexpected(failed(kRequestFailed, "the HTTP client could not start"));
    CURL* c = easy.get();
    const std::string target(url);
    Transfer transfer{&on_length, &sink, c, max_bytes, options_.stall_timeout};
    char error_text[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, options_.user_agent.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
    // No limit on the whole transfer, only on a stall (see on_progress).
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects may only lead to https, so a redirect cannot downgrade or reach a local service.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_piece);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    if (max_bytes <= static_cast<std::uint64_t>(INT64_MAX))
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
    // Loopback never goes through a proxy; every other host follows the proxy variables.
    {
        std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
        curl_url_set(parsed.get(), CURLUPART_URL, target.c_str(), 0);
        if (auto host = url_part(parsed.get(), CURLUPART_HOST); host && loopback_host(*host))
            curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    }
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) {
        if (!transfer.started && on_length) on_length(std::optional<std::uint64_t>(0));
        return {};
    }
    if (transfer.refusal) return std::unexpected(failed(kBodyFailed, *transfer.refusal));
    if (transfer.stalled)
        return std::unexpected(failed(transfer.started ? kBodyFailed : kRequestFailed,
                                      fmt::format("nothing arrived for {}", duration_text(options_.stall_timeout))));
    std::string text = error_text[0] ? std::string(error_text) : std::string(curl_easy_strerror(code));
    // An announced length over the cap is refused before the body starts; it is still the body's fault.
    const bool oversized = code == CURLE_FILESIZE_EXCEEDED;
    if (oversized) text = fmt::format("the response is larger than {} bytes", max_bytes);
    return std::unexpected(failed(transfer.started || oversized ? kBodyFailed : kRequestFailed, std::move(text)));
}

base::Result<std::string> Client::get_bytes(std::string_view url, std::uint64_t max_bytes) const {
    std::string body;
    auto ok = get(url, max_bytes, {}, [&](std::string_view piece) {
        body.append(piece);
        return true;
    });
    if (!ok) return std::unexpected(ok.error());
    return body;
}

}  // namespace vantrel::net
