/*
 * Builds each path by joining a fixed name to a base folder, without a look at the disk, so a
 * returned folder may not exist.
 */
#include "app/platform/desktop/folders.hpp"

#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <cstdlib>

namespace vantrel::platform::desktop {

std::optional<std::filesystem::path> pictures_dir() {
    for (const char* name : {"HOME", "USERPROFILE"}) {
        // HOME=/home/ana gives /home/ana/Pictures; USERPROFILE is read only when HOME is unset.
        if (const char* value = std::getenv(name)) return std::filesystem::path(value) / "Pictures";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> presets_folder() {
    auto config = vantrel_core::os::config_dir();
    if (!config) return std::nullopt;
    return *config / "Presets";
}

std::optional<std::filesystem::path> luts_folder() {
    auto config = vantrel_core::os::config_dir();
    if (!config) return std::nullopt;
    return *config / "LUTs";
}

std::string path_display(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

}  // namespace vantrel::platform::desktop
