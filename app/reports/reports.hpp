#pragma once
// Crash and error reports, sent only with the user's consent. Start-up calls `start` first of
// all; `log_status` once logging is open; `init` once the GPU is known; `flush_at_exit` (or the
// end of the returned session) closes the client.
#include <cstdint>
#include <string>

namespace vantrel::reports {

// Closes the client when the entry point ends, whichever way it returns.
class [[nodiscard]] Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// Decides the consent, and with a valid endpoint starts the client and makes it the process's
// current one, with the logger in front of the log outputs and the fatal-error hooks. An endpoint
// that does not parse: the warning "No crash reports: the Sentry DSN is invalid ({})", no client.
Session start();

// "Crash reports: on|off" with an endpoint, "Crash reports: not in this build" without.
void log_status();

// A tag on every later event; nothing without a client.
void set_tag(const std::string& key, const std::string& value);

// The adapter's facts, for the tags "gpu.backend" and "gpu.driver" and the context "gpu".
struct GpuFacts {
    std::string name;
    std::string backend;
    std::string device_type;
    std::string driver;
    std::string driver_info;
    std::uint32_t vendor = 0;
};
void init(const GpuFacts& gpu);

// Closes the client, giving queued reports up to 2 seconds; nothing without a client.
void flush_at_exit();

// True while a client is running (tests and the reporter process).
bool has_client();

}  // namespace vantrel::reports
