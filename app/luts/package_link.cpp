#include "app/luts/package_link.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"

#include <charconv>
#include <cstdint>

namespace vantrel::luts {
namespace {


// Digits with an optional leading "+", fitting 32 bits.
std::optional<std::uint32_t> read_version(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> choose_package_link(std::string_view page, std::string_view prefix) {
    std::optional<std::string> chosen;
    std::uint32_t chosen_version = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = page.find(prefix, at);
        if (start == std::string_view::npos) break;
        const std::size_t zip = page.find(".zip", start + prefix.size());
        if (zip == std::string_view::npos) break;
        const auto version = read_version(page.substr(start + prefix.size(), zip - start - prefix.size()));
        if (version && (!chosen || *version > chosen_version)) {
            chosen = std::string(page.substr(start, zip + 4 - start));
            chosen_version = *version;
        }
        at = zip;
    }
    return chosen;
}

std::string choose_package_url(const net::Client& client, const PackSource& source) {
    auto link = [&]() -> base::Result<std::string> {
        auto page = client.get_bytes(source.page_url, kPageCap);
        if (!page) return std::unexpected(page.error());
        if (!base::is_valid_utf8(*page)) return base::fail("the page is not UTF-8 text");
        auto chosen = choose_package_link(*page, source.link_prefix);
        if (!chosen) return base::fail("no LUT package link on the download page");
        return *chosen;
    }();
    if (!link) {
        base::log::warn(kLogTarget, "Could not read Fujifilm's LUT page ({}); using the known package", link.error().full());
        return source.known_package;
    }
    return *link;
}

}  // namespace vantrel::luts
