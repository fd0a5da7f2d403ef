/*
 * Reads one environment variable as a track number; unset, non-UTF-8 and malformed text all end as
 * no value, but just the malformed case is logged.
 */
#include "brisco/envparams.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace brisco::envparams {
namespace {

// An optional "+" and one or more digits, nothing else, within the machine size.
std::optional<std::size_t> parse_unsigned(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // The one permitted plus is already gone, so a sign here is refused: "+5" gives 5, "++5" and
    // "-5" give nothing.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    std::size_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Overflow sets ec, and trailing characters leave end short of the text, so "12a" fails.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::size_t> crx_raw_track() {
    const char* raw = std::getenv("BRISCO_CRX_RAW_TRAK");
    if (!raw || !base::is_valid_utf8(raw)) return std::nullopt;
    auto v = parse_unsigned(raw);
    if (!v) base::log::warn("brisco::envparams", "Invalid value for BRISCO_CRX_RAW_TRAK");
    return v;
}

}  // namespace brisco::envparams
