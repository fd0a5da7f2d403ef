/*
 * Settles where reports go and takes that text apart by hand into scheme, key, host, path prefix
 * and project number. dsn() picks the source and checks no more than UTF-8 and blankness;
 * parse_dsn does the real checking and gives a reason at the first part that fails. The two
 * members of Dsn then join the parts again without checks, so they rely on fields that parse_dsn
 * has accepted.
 */
#include "app/reports/dsn.hpp"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>

#include "base/unicode.hpp"

#ifndef VANTREL_SENTRY_DSN_BUILT_IN
#define VANTREL_SENTRY_DSN_BUILT_IN ""
#endif

namespace vantrel::reports {
namespace {

bool is_loopback(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> dsn() {
    if (const char* value = std::getenv("VANTREL_SENTRY_DSN")) {
        const std::string_view v = value;
        // Text that is not UTF-8 falls through to the built-in endpoint, while a blank value ends
        // the search with none.
        if (base::is_valid_utf8(v)) {
            if (base::trim_white_space(v).empty()) return std::nullopt;
            return std::string(v);
        }
    }
    const std::string_view built_in = VANTREL_SENTRY_DSN_BUILT_IN;
    if (built_in.empty()) return std::nullopt;
    return std::string(built_in);
}

std::expected<Dsn, std::string> parse_dsn(const std::string& text) {
    Dsn out;
    out.text = text;
    const auto scheme_end = text.find("://");
    if (scheme_end == std::string::npos) return std::unexpected("not a URL");
    out.scheme = text.substr(0, scheme_end);
    std::string_view rest = std::string_view(text).substr(scheme_end + 3);
    const auto at = rest.find('@');
    const auto slash = rest.find('/');
    // An '@' behind the first slash belongs to the path and marks no key.
    if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at))
        return std::unexpected("no public key");
    const auto user = rest.substr(0, at);
    out.public_key = std::string(user.substr(0, user.find(':')));
    if (out.public_key.empty()) return std::unexpected("no public key");
    rest.remove_prefix(at + 1);
    const auto host_end = rest.find('/');
    if (host_end == std::string_view::npos) return std::unexpected("no project number");
    out.host = std::string(rest.substr(0, host_end));
    if (out.host.empty()) return std::unexpected("no host");
    if (out.host.find_first_of(" \t\r\n?#") != std::string::npos) return std::unexpected("invalid host");
    std::string_view path = rest.substr(host_end);
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // With "/sub/42/" the trailing slash is gone by now, leaving project "42" and prefix "/sub";
    // "/42" gives an empty prefix, and a bare "/" an empty project, which all_digits refuses.
    const auto last = path.rfind('/');
    out.project = std::string(path.substr(last + 1));
    out.path_prefix = std::string(path.substr(0, last));
    if (!all_digits(out.project)) return std::unexpected("no project number");
    std::string_view bare_host = out.host;
    // The port must go before the loopback test: "localhost:9000" becomes "localhost". A bracketed
    // IPv6 host has colons of its own, so it is cut after the ']'.
    if (!bare_host.starts_with('[')) bare_host = bare_host.substr(0, bare_host.find(':'));
    else bare_host = bare_host.substr(0, bare_host.find(']') + 1);
    if (out.scheme == "https") return out;
    if (out.scheme == "http" && is_loopback(bare_host)) return out;
    return std::unexpected(fmt::format("unsupported scheme {}", out.scheme));
}

std::string Dsn::envelope_url() const {
    return fmt::format("{}://{}{}/api/{}/envelope/", scheme, host, path_prefix, project);
}

std::string Dsn::auth_header() const {
    return fmt::format("X-Sentry-Auth: Sentry sentry_version=7, sentry_key={}, sentry_client=vantrel-reports/1.1.1",
                       public_key);
}

}  // namespace vantrel::reports
