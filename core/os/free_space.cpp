/*
 * Turns the block counts statvfs gives for a path into bytes.
 */
#include "core/os/free_space.hpp"

#include <sys/statvfs.h>

namespace vantrel_core::os {

std::optional<Space> free_space(const std::filesystem::path& path) {
    const std::string& native = path.native();
    // c_str() would end at the NUL, and statvfs would answer for the shorter path before it.
    if (native.find('\0') != std::string::npos) return std::nullopt;
    struct statvfs info {};
    if (::statvfs(native.c_str(), &info) != 0) return std::nullopt;
    // Both block counts are in units of f_frsize, not f_bsize.
    const auto fragment = static_cast<std::uint64_t>(info.f_frsize);
    return Space{fragment * static_cast<std::uint64_t>(info.f_blocks),
                 fragment * static_cast<std::uint64_t>(info.f_bavail)};
}

}  // namespace vantrel_core::os
