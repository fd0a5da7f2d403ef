#pragma once
// Where reports go: the service's endpoint (a DSN), from the environment or built in.
#include <expected>
#include <optional>
#include <string>

namespace vantrel::reports {

// VANTREL_SENTRY_DSN when it is set, valid UTF-8 and not blank (the value untrimmed); none when
// it is set but blank; otherwise the endpoint built into the program (none when it has none).
std::optional<std::string> dsn();

// A parsed DSN: "https://<public key>@<host>[:port]/[prefix/]<project>".
struct Dsn {
    std::string scheme;
    std::string public_key;
    std::string host;  // with ":port" when the DSN names one
    std::string path_prefix;  // "" or "/prefix"
    std::string project;
    std::string text;  // the DSN as given

    // Where envelopes are POSTed.
    std::string envelope_url() const;
    // The authentication header's value.
    std::string auth_header() const;
};

// TLS is required, except for loopback hosts (127.0.0.1, ::1, localhost), which may use plain
// http. The error is a short English reason.
std::expected<Dsn, std::string> parse_dsn(const std::string& text);

}  // namespace vantrel::reports
