#pragma once
// Which directory entries count as photos or as sub-folders when the library reads a folder
// or a memory card, and whether a path lies in a folder. Errors end or skip silently.
#include "io/folder_listing.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::library {

// Whether a path has a supported image or RAW extension (the file-type test of the image
// input side is passed in).
using IsImageFile = vantrel_io::IsListedName;

// The listing rules are the image input side's, shared with a card's import.
using vantrel_io::collect;
using vantrel_io::DirectoryListing;
using vantrel_io::photo_files;
using vantrel_io::subfolders;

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
