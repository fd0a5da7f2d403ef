#pragma once
// When a status text is news worth showing again: a pill over the photo or the grid shows a text
// for a few seconds after it changes, and a running count (thumbnails rendered, photos imported)
// is no news, or its pill would never go.
#include <string_view>

namespace vantrel::ui::viewer {

// How long a status pill stays after its text last brought news.
inline constexpr int status_pill_ms = 4000;

// True when `after` should show (again): it is not empty and differs from `before`, other than
// by the digits and digit groups of an activity still under way (both end with "…").
bool is_news(std::string_view before, std::string_view after);

// True when `line` says only what the window shows already: it begins with `shown` (the
// toolbar's photo count, which a library line of counts and selection starts with).
bool repeats(std::string_view line, std::string_view shown);

// True for the line of an export under way ("Exporting 6 of 19 (stem)…") or stopping, which the
// export card shows as well.
bool export_under_way(std::string_view line);

}  // namespace vantrel::ui::viewer
