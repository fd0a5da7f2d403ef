#pragma once
// One small blocking HTTP client for the program's downloads (update feed and packages, the LUT
// pack). TLS is verified, proxy variables are honoured, and plain http is accepted only for
// loopback hosts. Never call it on the UI thread.
#include "base/error.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::net {

struct ClientOptions {
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(15)};
    // A transfer fails when no byte arrives for this long. There is no limit on the whole
    // transfer: a large download on a slow link takes as long as it takes.
    std::chrono::milliseconds stall_timeout{std::chrono::seconds(30)};
    std::string user_agent = "VANTReL/1.1.1";
};

// Error kinds of a failed request: nothing came back, or the body broke off (stalls, caps and
// refusing sinks included).
inline constexpr std::string_view kRequestFailed = "net-request";
inline constexpr std::string_view kBodyFailed = "net-body";

// Called once, before the first piece of the body, with the announced length if any.
using OnLength = std::function<void(std::optional<std::uint64_t> length)>;
// Takes each piece of the body; false stops the transfer with `refusal` as the error.
using Sink = std::function<bool(std::string_view piece)>;

// https for every host; http only for 127.0.0.0/8, ::1 and localhost.
base::Result<void> check_url(std::string_view url);

class Client {
public:
    explicit Client(ClientOptions options = {});

    // GET into the sink. Bodies longer than `max_bytes` (announced or received) are refused.
    // An HTTP error status is a failed request.
    base::Result<void> get(std::string_view url, std::uint64_t max_bytes, const OnLength& on_length,
                           const Sink& sink) const;

    // GET the whole body into memory, at most `max_bytes`.
    base::Result<std::string> get_bytes(std::string_view url, std::uint64_t max_bytes) const;

private:
    ClientOptions options_;
};

}  // namespace vantrel::net
