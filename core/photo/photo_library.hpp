#pragma once
// The platform photo library, whose photos would be read from a temporary copy. No platform
// registers one on Linux: every photo lies outside it and is read in place.
#include <filesystem>

#include "base/error.hpp"
#include "engine/temporary_copy.hpp"

namespace vantrel_core::os::photo_library {

// The path to read and the temporary folder to delete afterwards (none when read in place).
struct TemporaryCopy {
    std::filesystem::path path;
    irisel::photo_library::TemporaryCopy folder;
};

// Whether the path lies inside the registered library; false without one.
bool contains(const std::filesystem::path& path);
// The photo itself when it lies outside the library.
base::Result<TemporaryCopy> open_copy(const std::filesystem::path& path);

}  // namespace vantrel_core::os::photo_library
