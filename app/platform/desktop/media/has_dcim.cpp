/*
 * Tells a card from a plain drive by a single look at the disk, which is left untouched when
 * probing is off.
 */
#include "app/platform/desktop/media/has_dcim.hpp"

#include <system_error>

namespace vantrel::media {

platform::Volume has_dcim(const std::filesystem::path& path, bool probe) {
    if (!probe) return {path, platform::volume_kind::folder};
    std::error_code ec;
    const bool card = std::filesystem::is_directory(path / "DCIM", ec) && !ec;
    return {path, card ? platform::volume_kind::card : platform::volume_kind::drive};
}

}  // namespace vantrel::media
