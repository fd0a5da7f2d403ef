#include "app/library/read/read_folder.hpp"

#include "app/library/read/natural_cmp.hpp"

#include <cerrno>
#include <sys/stat.h>

#include <algorithm>

namespace vantrel::library {
namespace {

LibraryPhoto photo_at(std::filesystem::path path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return LibraryPhoto::make(std::move(path), 0, 0, -1);
    return LibraryPhoto::make(std::move(path), static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec,
                              st.st_mtim.tv_nsec);
}

base::Result<void> check_folder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::unexpected(base::os_error(errno));
    if (!S_ISDIR(st.st_mode)) return std::unexpected(base::os_error(ENOTDIR));
    return {};
}

// Natural order of the whole paths; equal names keep the order the file system gave.
void sort_paths(std::vector<std::filesystem::path>& paths) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& a, const auto& b) { return natural_cmp(a.native(), b.native()) < 0; });
}

void append_photos(const std::filesystem::path& folder, const IsImageFile& is_image_file, std::vector<LibraryPhoto>& out,
                   std::size_t* left_out) {
    auto paths = collect(photo_files(folder, is_image_file), left_out);
    sort_paths(paths);
    for (auto& path : paths) out.push_back(photo_at(std::move(path)));
}

}  // namespace

base::Result<std::vector<LibraryPhoto>> scan_dcim(const std::filesystem::path& card, const IsImageFile& is_image_file,
                                                  std::size_t* left_out, std::size_t* folders_left_out) {
    const auto dcim = card / "DCIM";
    if (auto ok = check_folder(dcim); !ok) return std::unexpected(ok.error());
    std::vector<LibraryPhoto> out;
    std::size_t missed = 0;
    append_photos(dcim, is_image_file, out, &missed);
    auto folders = collect(subfolders(dcim), folders_left_out);
    sort_paths(folders);
    for (const auto& sub : folders) append_photos(sub, is_image_file, out, &missed);
    if (left_out) *left_out += missed;
    return out;
}

base::Result<std::vector<LibraryPhoto>> read_folder(const std::filesystem::path& folder, bool as_card,
                                                    const IsImageFile& is_image_file, std::size_t* left_out,
                                                    std::size_t* folders_left_out) {
    if (auto ok = check_folder(folder); !ok) return std::unexpected(ok.error());
    if (as_card) {
        if (auto card = scan_dcim(folder, is_image_file, left_out, folders_left_out)) return card;
    }
    std::vector<LibraryPhoto> out;
    append_photos(folder, is_image_file, out, left_out);
    return out;
}

bool gone_error(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

bool folder_gone(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
    return gone_error(errno);
}

}  // namespace vantrel::library
