#pragma once
// Registration with the Linux desktop when the program runs from an AppImage: the desktop
// entry "vantrel.desktop" in the user's applications folder, the icon "vantrel.png" in the
// configuration folder, and a refresh of the desktop's MIME handler database.
#include "app/platform/desktop/own_appimage.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform::desktop::linux_file_types {

// The AppImage path as one quoted argument of the entry's Exec line, escaped for the entry
// file: quoted first, then every backslash, newline, tab and carriage return string-escaped,
// then "%" doubled.
std::string exec_argument(std::string_view appimage);

// The whole entry text for an AppImage path and an icon path.
std::string entry_text(std::string_view appimage, const std::filesystem::path& icon);

using desktop::own_appimage;

// Blocking; problems are logged, never reported. Run off the UI thread.
void install_desktop_entry();

}  // namespace vantrel::platform::desktop::linux_file_types
