#pragma once
// Which directory entries count as photos or as sub-folders when a folder or a memory card is
// read: the one rule of the library's grid, its counts and a card's import. Errors end or skip
// silently.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel_io {

// Whether a path has the extension of a file to list (a photo's, or a video's on a card).
using IsListedName = std::function<bool(const std::filesystem::path&)>;

class DirectoryListing {
public:
    enum class Want : std::uint8_t { Photos, Folders };
    DirectoryListing(const std::filesystem::path& folder, Want want, IsListedName is_listed = {});
    // The next entry's full path, or none at the end of the listing.
    std::optional<std::filesystem::path> next();
    // Entries that would have been taken but for a name that isn't UTF-8, so far.
    std::size_t left_out() const { return left_out_; }

private:
    bool leads_to_folder(const char* name) const;

    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::filesystem::path folder_;
    Want want_;
    IsListedName is_listed_;
    std::unique_ptr<DIR, CloseDir> dir_;
    std::size_t left_out_ = 0;
};

// Entries other than folders (regular files, links that don't lead to a folder, FIFOs, sockets,
// devices: those that aren't regular files are photos that can't be opened) whose names are
// UTF-8, don't begin with "." and pass `is_listed`. Nothing is opened.
DirectoryListing photo_files(const std::filesystem::path& folder, IsListedName is_listed);
// Directories (symbolic links are not taken as folders) whose names are UTF-8 and don't begin
// with ".".
DirectoryListing subfolders(const std::filesystem::path& folder);

// Drains a listing; adds the entries it left out for their names to `left_out` when given.
std::vector<std::filesystem::path> collect(DirectoryListing listing, std::size_t* left_out = nullptr);

}  // namespace vantrel_io
