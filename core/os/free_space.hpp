#pragma once
// Size and free space of the file system that holds a path (memory cards, export targets).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel_core::os {

struct Space {
    std::uint64_t total = 0;
    // What an unprivileged user may still write, not every free block.
    std::uint64_t available = 0;

    bool operator==(const Space&) const = default;
};

// None when the path can't be asked about (missing, or holding a NUL byte).
std::optional<Space> free_space(const std::filesystem::path& path);

}  // namespace vantrel_core::os
