/*
 * Lists photo paths, orders them naturally and turns each into a LibraryPhoto with its size and
 * modification time. read_folder checks the folder, tries the card layout through scan_dcim if
 * asked, and otherwise or on failure lists the folder plainly through append_photos. Both routes
 * sort before they build photos and add to the caller's counts of names left out. folder_gone is a
 * separate probe that keeps nothing from a listing.
 */
#include "app/library/read/read_folder.hpp"

#include "app/library/read/natural_cmp.hpp"
#include "io/import/card_files.hpp"

#include <cerrno>
#include <sys/stat.h>

#include <algorithm>

namespace vantrel::library {
namespace {

LibraryPhoto photo_at(std::filesystem::path path) {
    struct stat st {};
    // A file whose stat fails keeps its place in the list, with size 0 and, through the -1
    // nanoseconds, no time.
    if (::stat(path.c_str(), &st) != 0) return LibraryPhoto::make(std::move(path), 0, 0, -1);
    return LibraryPhoto::make(std::move(path), static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec,
                              st.st_mtim.tv_nsec);
}

// A regular file as the card's listing looked at it, without a second look; anything else (a
// link) is followed, as a plain folder's photos are.
LibraryPhoto photo_of(vantrel_io::import::CardFile file) {
    if (!file.modified) return photo_at(std::move(file.path));
    return LibraryPhoto::make(std::move(file.path), file.size, file.modified->seconds, file.modified->nanoseconds);
}

base::Result<void> check_folder(const std::filesystem::path& folder) {
    struct stat st {};
    // stat follows links, so a link to a folder passes, while a path to a file gets ENOTDIR.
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
    // The card's photos as its panel and its import count them.
    auto card_files = vantrel_io::import::list_card(card, false, is_image_file);
    if (!card_files) return std::unexpected(card_files.error());
    // The sort below starts at the second entry, so it relies on a successful listing giving at
    // least one folder, with "DCIM" itself in front.
    auto& folders = card_files->folders;
    // "DCIM" itself first, then its sub-folders in natural order.
    std::stable_sort(folders.begin() + 1, folders.end(),
                     [](const auto& a, const auto& b) { return natural_cmp(a.path.native(), b.path.native()) < 0; });
    std::vector<LibraryPhoto> out;
    for (auto& folder : folders) {
        // Files are sorted within their own folder only, which keeps each folder's photos together
        // in the result.
        std::stable_sort(folder.files.begin(), folder.files.end(),
                         [](const auto& a, const auto& b) { return natural_cmp(a.path.native(), b.path.native()) < 0; });
        for (auto& file : folder.files) out.push_back(photo_of(std::move(file)));
    }
    // Added only once the listing has succeeded, so when read_folder falls back on the plain
    // listing, the card attempt has counted nothing.
    if (left_out) *left_out += card_files->names_left_out;
    if (folders_left_out) *folders_left_out += card_files->folders_left_out;
    return out;
}

base::Result<std::vector<LibraryPhoto>> read_folder(const std::filesystem::path& folder, bool as_card,
                                                    const IsImageFile& is_image_file, std::size_t* left_out,
                                                    std::size_t* folders_left_out) {
    if (auto ok = check_folder(folder); !ok) return std::unexpected(ok.error());
    if (as_card) {
        // Any error from the card listing, not just a missing "DCIM", is dropped here and leads to
        // the plain listing below.
        if (auto card = scan_dcim(folder, is_image_file, left_out, folders_left_out)) return card;
    }
    std::vector<LibraryPhoto> out;
    append_photos(folder, is_image_file, out, left_out);
    return out;
}

bool gone_error(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

bool folder_gone(const std::filesystem::path& folder) {
    struct stat st {};
    // A path that now names a file counts as gone. A failure such as EACCES gives false, so a
    // folder that merely can't be reached isn't taken for a deleted one.
    if (::stat(folder.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
    return gone_error(errno);
}

}  // namespace vantrel::library
