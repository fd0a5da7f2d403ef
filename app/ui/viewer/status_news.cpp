#include "app/ui/viewer/status_news.hpp"

#include <string>

namespace vantrel::ui::viewer {
namespace {

constexpr std::string_view ellipsis = "…";

std::string without_counts(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c < '0' || c > '9') && c != ',') out += c;
    return out;
}

}  // namespace

bool is_news(std::string_view before, std::string_view after) {
    if (after.empty() || after == before) return false;
    if (before.ends_with(ellipsis) && after.ends_with(ellipsis)) return without_counts(before) != without_counts(after);
    return true;
}

}  // namespace vantrel::ui::viewer
