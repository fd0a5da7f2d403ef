/*
 * Keeps the marker file: builds its path, turns port and token into two lines and back, and
 * replaces or deletes it. Reading folds each kind of failure into "none", since a start does the
 * same whichever it was, while writing reports its errors for the listener to log.
 */
#include "app/single_instance/marker.hpp"

#include "base/own_files.hpp"
#include "base/files.hpp"
#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <charconv>
#include <fmt/format.h>
#include <vector>

namespace vantrel::single_instance {
namespace {

// More than any file this program writes; a larger one is not ours.
constexpr std::uint64_t kMaxMarkerBytes = 64 * 1024;

// The views point into `text`, which must outlive them. "4000\r\nab\n" gives "4000" and "ab"; a
// last line without a line feed is kept whole, even with a carriage return at its end.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

std::optional<std::filesystem::path> marker_path() {
    auto folder = vantrel_core::os::config_dir();
    if (!folder) return std::nullopt;
    return *folder / "instance";
}

// "+80" gives 80, while "+", "++80" and "-1" give none.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Digits alone don't make a port: "65536" passes the loop above but overflows 16 bits, which
    // from_chars reports as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return port;
}

std::optional<Marker> parse_marker(std::string_view text) {
    const auto parts = lines(text);
    // "4000\n" is a single line and so no marker. Lines after the second are ignored, and the
    // token is taken as it stands.
    if (parts.size() < 2) return std::nullopt;
    const auto port = parse_port(parts[0]);
    if (!port) return std::nullopt;
    return Marker{*port, std::string(parts[1])};
}

std::string marker_text(const Marker& marker) { return fmt::format("{}\n{}\n", marker.port, marker.token); }

std::optional<Marker> read_marker() {
    const auto path = marker_path();
    if (!path) return std::nullopt;
    const auto file = base::read_own_file(*path, kMaxMarkerBytes);
    // Two levels: the read itself may fail, or succeed without a file to give.
    if (!file || !*file || !base::is_valid_utf8((*file)->bytes)) return std::nullopt;
    return parse_marker((*file)->bytes);
}

base::Result<void> write_marker(const Marker& marker) {
    const auto path = marker_path();
    if (!path) return base::fail("no configuration folder");
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    if (error) return base::fail(fmt::format("couldn't create {}: {}", path->parent_path().string(), error.message()));
    return base::write_file_atomic(*path, marker_text(marker), 0600);
}

void remove_marker() {
    if (const auto path = marker_path()) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
}

void remove_own_marker(const Marker& own) {
    const auto now = read_marker();
    // Both must match, since the system may give a later instance the same port again; its token
    // is drawn anew.
    if (now && now->port == own.port && now->token == own.token) remove_marker();
}

}  // namespace vantrel::single_instance
