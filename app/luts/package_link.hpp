#pragma once
// Picking the LUT package link out of the maker's download page.
#include "app/luts/pack_source.hpp"
#include "app/net/http.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::luts {

inline constexpr std::string_view kLogTarget = "vantrel::luts::download";
inline constexpr std::uint64_t kPageCap = 16u << 20;

// The link with the highest version (the earlier one on ties), or none.
std::optional<std::string> choose_package_link(std::string_view page, std::string_view prefix);

// The page's link, else the known package after a warning. Never fails.
std::string choose_package_url(const net::Client& client, const PackSource& source);

}  // namespace vantrel::luts
