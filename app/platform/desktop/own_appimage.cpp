/*
 * Returns APPIMAGE only after checking the running executable against APPDIR; a failed lookup
 * gives nothing.
 */
#include "app/platform/desktop/own_appimage.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantrel::platform::desktop {
namespace {

// Compares whole components, so /tmp/ab is not inside /tmp/a.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (const auto& part : folder) {
        if (part.empty()) continue;
        while (p != path.end() && p->empty()) ++p;
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

}  // namespace

std::optional<std::string> own_appimage() {
    const char* appimage = std::getenv("APPIMAGE");
    const char* appdir = std::getenv("APPDIR");
    // An empty APPDIR must stop here: a folder without components would make inside() true for
    // every executable.
    if (!appimage || !appdir || !*appdir) return std::nullopt;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // The kernel reports the executable with links resolved, so APPDIR has to be resolved as well
    // to match.
    const auto folder = std::filesystem::weakly_canonical(appdir, ec);
    if (ec || !inside(exe, folder)) return std::nullopt;
    return std::string(appimage);
}

}  // namespace vantrel::platform::desktop
