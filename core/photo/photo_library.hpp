#pragma once
// The platform photo library, whose photos would be read from a temporary copy. No platform
// registers one on Linux: every photo lies outside it and is read in place.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/error.hpp"
#include "engine/temporary_copy.hpp"

namespace vantrel_core::os::photo_library {

// The path to read and the temporary folder to delete afterwards (none when read in place).
struct TemporaryCopy {
    std::filesystem::path path;
    irisel::photo_library::TemporaryCopy folder;
};

// The registered library's root folder and the number of photos it lists.
struct Registered {
    std::filesystem::path root;
    std::uint64_t photo_count = 0;
};
// None without a registered library (always on Linux).
std::optional<Registered> registered();

// Whether the path lies inside the registered library; false without one.
bool contains(const std::filesystem::path& path);
// The photo itself when it lies outside the library.
base::Result<TemporaryCopy> open_copy(const std::filesystem::path& path);

}  // namespace vantrel_core::os::photo_library
