/*
 * Judges status lines by their text alone, so their wording and the closing "…" matter to the
 * result.
 */
#include "app/ui/viewer/status_news.hpp"

#include <string>

namespace vantrel::ui::viewer {
namespace {

constexpr std::string_view ellipsis = "…";

// Works on bytes, which leaves UTF-8 characters whole. Every comma goes, not only those between
// digits.
std::string without_counts(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c < '0' || c > '9') && c != ',') out += c;
    return out;
}

}  // namespace

bool is_news(std::string_view before, std::string_view after) {
    if (after.empty() || after == before) return false;
    // "Importing 9 photos…" and "Importing 1,024 photos…" are equal without counts, so no news.
    if (before.ends_with(ellipsis) && after.ends_with(ellipsis)) return without_counts(before) != without_counts(after);
    return true;
}

bool repeats(std::string_view line, std::string_view shown) {
    if (shown.empty() || !line.starts_with(shown)) return false;
    // Whole words only: "30 photos" doesn't repeat "3".
    const std::string_view rest = line.substr(shown.size());
    return rest.empty() || rest.front() == ' ';
}

bool export_under_way(std::string_view line) {
    return (line.starts_with("Exporting ") && line.ends_with(ellipsis)) || line == "Stopping the export…";
}

}  // namespace vantrel::ui::viewer
