/*
 * A photo file's identity is taken from one stat call, so its facts belong together; the call
 * follows symbolic links, so a link has its target's identity, and a failed call gives none.
 */
#include "app/library/thumbnails/file_identity.hpp"

#include <sys/stat.h>

namespace vantrel::library::thumbnails {

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_size),
                        info.st_mtim.tv_sec,
                        info.st_mtim.tv_nsec,
                        static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino),
                        info.st_ctim.tv_sec,
                        info.st_ctim.tv_nsec};
}

}  // namespace vantrel::library::thumbnails
