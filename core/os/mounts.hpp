#pragma once
// Whether a path lies on a network file system, from the kernel's mount table. Volumes on a
// network file system are never searched for a memory card.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::os {

struct MountEntry {
    std::string mount_point;  // escapes decoded
    std::string fs_type;      // as the table writes it

    bool operator==(const MountEntry&) const = default;
};

// The usable lines of a mount table in the format of /proc/self/mounts, in table order.
std::vector<MountEntry> parse_mount_table(std::string_view table);

// Whether the deepest mount holding `path` (by whole components, the later line winning a tie)
// has a network file-system type. A relative path never matches.
bool is_network_path_in(std::string_view table, const std::filesystem::path& path);

// The same against /proc/self/mounts, read afresh; false when it can't be read.
bool is_network_path(const std::filesystem::path& path);

}  // namespace vantrel_core::os
