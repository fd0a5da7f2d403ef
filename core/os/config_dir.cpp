#include "core/os/config_dir.hpp"

#include <cstdlib>

namespace vantrel_core::os {

std::optional<std::filesystem::path> config_dir() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME")) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return std::nullopt;
    }
    // A base ending in a separator gets no second one.
    return base / "vantrel";
}

std::optional<std::filesystem::path> data_dir() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME")) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return base / "vantrel";
}

}  // namespace vantrel_core::os
