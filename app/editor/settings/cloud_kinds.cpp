/*
 * Works out which cloud kinds remain once the hidden ones are taken away, and reports whether that
 * differs from before.
 */
#include "app/editor/settings/cloud_kinds.hpp"

#include <algorithm>
#include <cstdint>

namespace vantrel::cloud {
namespace {

bool is_one_drive(CloudKind kind) { return static_cast<std::uint8_t>(kind) == 0; }

}  // namespace

std::vector<CloudKind> visible_kinds(std::span<const CloudKind> hidden) {
    std::vector<CloudKind> out;
    if (std::none_of(hidden.begin(), hidden.end(), is_one_drive)) out.push_back(CloudKind::OneDrive);
    // all_of is true for an empty list, so hiding nothing shows both kinds; hidden bytes {0, 0}
    // leave iCloud alone, {0, 1} leave none.
    if (std::all_of(hidden.begin(), hidden.end(), is_one_drive)) out.push_back(CloudKind::ICloud);
    return out;
}

bool update_visible_kinds(std::vector<CloudKind>& shown, std::span<const CloudKind> hidden) {
    std::vector<CloudKind> now = visible_kinds(hidden);
    if (now == shown) return false;
    shown = std::move(now);
    return true;
}

}  // namespace vantrel::cloud
