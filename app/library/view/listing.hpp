#pragma once
// Which directory entries count as photos or as sub-folders when the library reads a folder
// or a memory card, and whether a path lies in a folder. Errors end or skip silently.
#include <dirent.h>

#include <filesystem>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::library {

// Whether a path has a supported image or RAW extension (the file-type test of the image
// input side is passed in).
using IsImageFile = std::function<bool(const std::filesystem::path&)>;

class DirectoryListing {
public:
    enum class Want : std::uint8_t { Photos, Folders };
    DirectoryListing(const std::filesystem::path& folder, Want want, IsImageFile is_image_file = {});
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
    IsImageFile is_image_file_;
    std::unique_ptr<DIR, CloseDir> dir_;
    std::size_t left_out_ = 0;
};

// Entries other than folders (regular files, links that don't lead to a folder, FIFOs, sockets,
// devices: those that aren't regular files are photos that can't be opened) whose names are
// UTF-8, don't begin with "." and have a photo's extension. Nothing is opened.
DirectoryListing photo_files(const std::filesystem::path& folder, IsImageFile is_image_file);
// Directories (symbolic links are not taken as folders) whose names are UTF-8 and don't begin
// with ".".
DirectoryListing subfolders(const std::filesystem::path& folder);

// Drains a listing; adds the entries it left out for their names to `left_out` when given.
std::vector<std::filesystem::path> collect(DirectoryListing listing, std::size_t* left_out = nullptr);

// "{n} folders left out: their names aren't valid UTF-8" (one: "1 folder left out: its name
// isn't valid UTF-8").
std::string folders_left_out_text(std::size_t count);

// Components as compared: repeated and trailing separators and "." after the first don't count.
std::vector<std::string> path_components(const std::filesystem::path& path);

// The path is the folder itself or an entry directly inside it, compared component by component.
bool in_folder(const std::filesystem::path& path, const std::filesystem::path& folder);

// Copies of the paths of both collections (the set's first, each in its own order) that lie
// in the folder. `Map` is keyed by paths.
template <class Set, class Map>
std::vector<std::filesystem::path> paths_in_folder(const std::filesystem::path& folder, const Set& set, const Map& map) {
    std::vector<std::filesystem::path> out;
    for (const auto& path : set)
        if (in_folder(path, folder)) out.push_back(path);
    for (const auto& [path, value] : map)
        if (in_folder(path, folder)) out.push_back(path);
    return out;
}

}  // namespace vantrel::library
