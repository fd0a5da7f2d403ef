/*
 * Turns feed text into releases, picks the newest by version, and writes or reads the saved
 * description of one. Both parsers send their entries through `release_from`, so a release read
 * back from disk meets the same field rules as one from the feed. The signature is carried along
 * as text and is not checked at this stage.
 */
#include "app/update/feed.hpp"

#include "base/unicode.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

namespace vantrel::update {
namespace {

using nlohmann::json;

// 4 × 2^30 = 4,294,967,296 bytes; a release that states more is dropped.
constexpr std::uint64_t kMaxPackage = 4ull << 30;

// The version becomes part of `package_name()`, so path separators are refused: "1.2.0-beta"
// passes, "1/2" and ".5" do not.
bool safe_version(std::string_view v) {
    return !v.empty() && v.size() <= 64 && v.front() != '.' && v.front() != '-' &&
           v.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.+-") == std::string_view::npos;
}

bool hex64(std::string_view s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<Release> release_from(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto version = text("version"), url = text("url"), sha = text("sha256"), sig = text("signature");
    auto size = j.find("size");
    // The unsigned test also refuses sizes such as -1 or 12.5.
    if (!version || !url || !sha || !sig || size == j.end() || !size->is_number_unsigned()) return std::nullopt;
    if (!safe_version(*version) || !hex64(*sha) || size->get<std::uint64_t>() > kMaxPackage) return std::nullopt;
    // Notes are optional: when missing or not valid UTF-8 they become empty, and the release is
    // kept.
    const std::string notes = text("notes").value_or("");
    return Release{*version, base::is_valid_utf8(notes) ? std::string(base::trim_white_space(notes)) : std::string(),
                   *url,     size->get<std::uint64_t>(),
                   *sha,     *sig};
}

// Moves `at` past the digits it reads. Without a digit `at` stays put, and a number too large for
// 64 bits is skipped whole; both count as 0.
std::uint64_t part_at(std::string_view v, std::size_t& at) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(v.data() + at, v.data() + v.size(), value);
    at = static_cast<std::size_t>(end - v.data());
    if (ec != std::errc()) value = 0;
    return value;
}

}  // namespace

base::Result<std::vector<Release>> parse_feed(std::string_view text) {
    // The `false` makes a syntax error come back as a discarded value instead of an exception.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return base::fail("the update feed is not valid JSON");
    std::vector<Release> releases;
    auto list = j.find("releases");
    // A feed without the key counts as an empty list, not as an error.
    if (list == j.end()) return releases;
    if (!list->is_array()) return base::fail("the update feed's releases are not a list");
    for (const json& entry : *list)
        if (auto r = release_from(entry)) releases.push_back(std::move(*r));
    return releases;
}

int compare_versions(std::string_view a, std::string_view b) {
    std::size_t i = 0, k = 0;
    // "1.2" against "1.2.1": the first two parts are equal, then the missing one counts as 0
    // against 1, which gives -1. "1.2-beta" equals "1.2", because the dash sends `i` to the end.
    while (i < a.size() || k < b.size()) {
        const std::uint64_t x = i < a.size() ? part_at(a, i) : 0;
        const std::uint64_t y = k < b.size() ? part_at(b, k) : 0;
        if (x != y) return x < y ? -1 : 1;
        // Only dots continue a version; anything else ends it.
        i = i < a.size() && a[i] == '.' ? i + 1 : a.size();
        k = k < b.size() && b[k] == '.' ? k + 1 : b.size();
    }
    return 0;
}

std::optional<Release> newest_release(const std::vector<Release>& releases, std::string_view installed) {
    std::optional<Release> newest;
    for (const Release& r : releases)
        if (compare_versions(r.version, installed) > 0 && (!newest || compare_versions(r.version, newest->version) > 0))
            newest = r;
    return newest;
}

// The keys are the ones `release_from` looks up, so a change to either has to be made in both.
std::string ready_json(const Release& r) {
    return json{{"version", r.version}, {"notes", r.notes},   {"url", r.url},
                {"size", r.size},       {"sha256", r.sha256}, {"signature", r.signature}}
        .dump(2);
}

base::Result<Release> parse_ready_json(std::string_view text) {
    const json j = json::parse(text, nullptr, false);
    auto r = j.is_discarded() ? std::nullopt : release_from(j);
    if (!r) return base::fail("the ready update's description is unreadable");
    return *r;
}

std::string package_name(const Release& release) { return "VANTReL-" + release.version + ".AppImage"; }

}  // namespace vantrel::update
