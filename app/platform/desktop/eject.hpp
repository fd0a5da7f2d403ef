#pragma once
// Ejecting a removable volume through the desktop's "gio" tool. Blocks until it ends: run it
// on a job thread.
#include "app/platform/platform.hpp"

#include <expected>
#include <filesystem>

namespace vantrel::platform::desktop {

std::expected<void, PlatformError> eject_volume(const std::filesystem::path& path);

}  // namespace vantrel::platform::desktop
