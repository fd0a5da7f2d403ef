#pragma once
// The memory-card test: a camera writes its photos into a folder named "DCIM".
#include "app/platform/platform.hpp"

#include <filesystem>

namespace vantrel::media {

// Kind folder without probing; else card when `path`/DCIM is a folder (links followed), else
// drive. Never fails: an unreadable folder counts as no "DCIM".
platform::Volume has_dcim(const std::filesystem::path& path, bool probe);

}  // namespace vantrel::media
