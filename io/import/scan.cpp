/*
 * Flattens the folders that list_card finds into one list of photo paths, dropping files marked
 * left_out. The sort runs across folders, so the result doesn't depend on listing order; a listing
 * error is passed on unchanged.
 */
#include "io/import/import.hpp"

#include "io/import/card_files.hpp"

#include <algorithm>

namespace vantrel_io::import {

namespace fs = std::filesystem;

base::Result<std::vector<fs::path>> scan_card(const fs::path& card_root, bool include_videos) {
    auto listing = list_card(card_root, include_videos);
    if (!listing) return std::unexpected(listing.error());
    std::vector<fs::path> photos;
    for (auto& folder : listing->folders)
        for (auto& file : folder.files)
            if (!file.left_out) photos.push_back(std::move(file.path));
    // path's operator< compares component by component, bytewise within one.
    std::sort(photos.begin(), photos.end());
    return photos;
}

}  // namespace vantrel_io::import
