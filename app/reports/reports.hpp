#pragma once
// Crash and error reports, sent only with the user's consent. Start-up calls `start` first of
// all; `log_status` once logging is open; `record_gpu` once the GPU is known; `flush_at_exit` (or the
// end of the returned session) closes the client.
#include <string>

#include "app/reports/gpu_report.hpp"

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

// A tag on every later event, forwarded to the native-crash reporter too, so that a native
// crash's report carries it; nothing without a client.
void set_tag(const std::string& key, const std::string& value);

// The GPU's tags and its "gpu" context; nothing without a client.
void record_gpu(const GpuFacts& gpu);

// Closes the client, giving queued reports up to 2 seconds; nothing without a client.
void flush_at_exit();

// True while a client is running (tests and the reporter process).
bool has_client();

}  // namespace vantrel::reports
