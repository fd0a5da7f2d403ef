#include "io/folder_listing.hpp"

#include "base/unicode.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace vantrel_io {

DirectoryListing::DirectoryListing(const std::filesystem::path& folder, Want want, IsListedName is_listed)
    : folder_(folder), want_(want), is_listed_(std::move(is_listed)), dir_(::opendir(folder.c_str())) {}

bool DirectoryListing::leads_to_folder(const char* name) const {
    // Looked at without opening it: what a link leads to may be a FIFO, never waited on here.
    struct stat st {};
    return ::fstatat(::dirfd(dir_.get()), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::filesystem::path> DirectoryListing::next() {
    if (!dir_) return std::nullopt;
    while (const dirent* entry = ::readdir(dir_.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir_.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = IFTODT(st.st_mode);
        }
        // Photos: every entry but a folder. One that isn't a regular file (a FIFO, a socket, a
        // device, a link to one or to nothing) shows as a photo that can't be opened.
        if (want_ == Want::Folders ? type != DT_DIR : type == DT_DIR) continue;
        if (name.starts_with('.')) continue;
        std::filesystem::path path = folder_ / std::string(name);
        if (want_ == Want::Photos && !(is_listed_ && is_listed_(path))) continue;
        if (want_ == Want::Photos && type == DT_LNK && leads_to_folder(entry->d_name)) continue;
        // Not listed, but counted: the library says how many it left out.
        if (!base::is_valid_utf8(name)) {
            ++left_out_;
            continue;
        }
        return path;
    }
    dir_.reset();
    return std::nullopt;
}

DirectoryListing photo_files(const std::filesystem::path& folder, IsListedName is_listed) {
    return DirectoryListing(folder, DirectoryListing::Want::Photos, std::move(is_listed));
}

DirectoryListing subfolders(const std::filesystem::path& folder) {
    return DirectoryListing(folder, DirectoryListing::Want::Folders);
}

std::vector<std::filesystem::path> collect(DirectoryListing listing, std::size_t* left_out) {
    std::vector<std::filesystem::path> out;
    while (auto path = listing.next()) out.push_back(std::move(*path));
    if (left_out) *left_out += listing.left_out();
    return out;
}

}  // namespace vantrel_io
