#include "core/os/config_dir.hpp"

#include <cstdlib>

namespace vantrel_core::os {
namespace {

// "vantrel" in the XDG variable's folder when it holds an absolute path, else in `fallback`
// below HOME; none when neither applies.
std::optional<std::filesystem::path> program_folder(const char* xdg_variable, const std::filesystem::path& fallback) {
    std::filesystem::path base;
    const char* xdg = std::getenv(xdg_variable);
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME")) {
        base = std::filesystem::path(home) / fallback;
    } else {
        return std::nullopt;
    }
    // A base ending in a separator gets no second one.
    return base / "vantrel";
}

}  // namespace

std::optional<std::filesystem::path> config_dir() { return program_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> data_dir() { return program_folder("XDG_DATA_HOME", ".local/share"); }

}  // namespace vantrel_core::os
