#include "app/library/view/listing.hpp"

#include "base/count_text.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

namespace vantrel::library {

std::vector<std::string> path_components(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path) {
        const std::string& text = part.native();
        if (text.empty()) continue;
        if (text == "." && !out.empty()) continue;
        out.push_back(text);
    }
    return out;
}

DirectoryListing::DirectoryListing(const std::filesystem::path& folder, Want want, IsImageFile is_image_file)
    : folder_(folder), want_(want), is_image_file_(std::move(is_image_file)), dir_(::opendir(folder.c_str())) {}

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
        if (want_ == Want::Photos && !(is_image_file_ && is_image_file_(path))) continue;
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

DirectoryListing photo_files(const std::filesystem::path& folder, IsImageFile is_image_file) {
    return DirectoryListing(folder, DirectoryListing::Want::Photos, std::move(is_image_file));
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

std::string folders_left_out_text(std::size_t count) {
    if (count == 1) return "1 folder left out: its name isn't valid UTF-8";
    return fmt::format("{} folders left out: their names aren't valid UTF-8", base::grouped(count));
}

bool in_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto parts = path_components(path);
    const auto folder_parts = path_components(folder);
    if (parts == folder_parts) return true;
    if (parts.empty() || parts.back() == "/") return false;
    parts.pop_back();
    return parts == folder_parts;
}

}  // namespace vantrel::library
