#pragma once
// The AppImage this process runs from, for the desktop entry and for self-updates.
#include <optional>
#include <string>

namespace vantrel::platform::desktop {

// APPIMAGE, trusted only when this process's executable lies inside APPDIR: another AppImage
// passes both variables on to every program it starts.
std::optional<std::string> own_appimage();

}  // namespace vantrel::platform::desktop
