/*
 * Makes a start's offer in one exchange: the marker gives port and token, the token and the
 * absolute path go out as two lines, and only an "ok" back counts as taken. Each step that fails
 * returns false at once, which leaves the caller free to try again or to run itself.
 */
#include "app/single_instance/hand_over.hpp"

#include "app/single_instance/connection.hpp"
#include "app/single_instance/marker.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <string_view>

namespace vantrel::single_instance {
namespace {

constexpr std::chrono::milliseconds kConnectLimit{1500};
constexpr std::chrono::milliseconds kReplyLimit{1500};
// "ok" with white space around it; a longer reply is not one.
constexpr std::size_t kMaxReply = 64;

// Works on the text alone: with /home/u as the current folder, "./a//b/../c" becomes
// "/home/u/a/b/../c". The ".." stays because dropping it together with "b" would name another
// place when "b" is a symbolic link.
std::filesystem::path absolute_without_disk(const std::filesystem::path& path) {
    std::filesystem::path base;
    if (path.is_relative()) {
        std::error_code error;
        base = std::filesystem::current_path(error);
        if (error) return path;
    }
    std::filesystem::path out = path.is_relative() ? base : std::filesystem::path("/");
    for (const auto& part : path.relative_path()) {
        // A final separator shows up as an empty last part; it is dropped here and put back after
        // the loop.
        if (part.empty() || part == ".") continue;
        out /= part;
    }
    // A folder typed with its final separator keeps it.
    if (path.native().ends_with('/') && !out.native().ends_with('/')) out /= "";
    return out;
}

}  // namespace

std::string handover_path(const std::optional<std::filesystem::path>& path) {
    if (!path || path->empty()) return {};
    return base::lossy_utf8(absolute_without_disk(*path).native());
}

bool hand_over(const std::optional<std::filesystem::path>& path) {
    const auto marker = read_marker();
    if (!marker) return false;
    auto connection = connect_loopback(marker->port, kConnectLimit);
    if (!connection) return false;
    // Up to 3000 ms for the whole message, with no single wait over 1500 ms.
    const Limits limits{Clock::now() + kReplyLimit + kReplyLimit, kReplyLimit};
    const std::string message = marker->token + "\n" + handover_path(path) + "\n";
    if (!send_all(connection->get(), message, limits)) return false;
    // The reply gets a fresh 1500 ms, counted from when the message has gone out.
    LineReader reader(connection->get(), {Clock::now() + kReplyLimit, kReplyLimit});
    const auto reply = reader.read_line(kMaxReply);
    // A listener that refuses the token closes without a word, so no "ok" comes and the offer
    // counts as failed.
    if (!reply || !base::is_valid_utf8(*reply) || base::trim_white_space(*reply) != "ok") return false;
    base::log::info(log_target, "Handed over to the running VANTReL");
    return true;
}

}  // namespace vantrel::single_instance
