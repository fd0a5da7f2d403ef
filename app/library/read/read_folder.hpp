#pragma once
// Listing a folder (or a memory card's photo folders) into library photos.
#include "app/library/model/library_photo.hpp"
#include "app/library/view/listing.hpp"
#include "base/error.hpp"

#include <filesystem>
#include <vector>

namespace vantrel::library {

// One photo per photo file, in listing order, with its size and modification time (links
// followed; size 0 and no time when the file can't be read). A card collection lists the photos
// directly in the card's "DCIM" folder, then those of its sub-folders in name order. Fails only
// when the folder itself can't be opened. Photo files whose names aren't UTF-8 are not listed;
// their number is added to `left_out` when given, and that of a card's sub-folders left out for
// their names to `folders_left_out`.
base::Result<std::vector<LibraryPhoto>> read_folder(const std::filesystem::path& folder, bool as_card,
                                                    const IsImageFile& is_image_file, std::size_t* left_out = nullptr,
                                                    std::size_t* folders_left_out = nullptr);

// The photos under a card's "DCIM" folder (its own, then its sub-folders'); an error when there
// is no such folder.
base::Result<std::vector<LibraryPhoto>> scan_dcim(const std::filesystem::path& card, const IsImageFile& is_image_file,
                                                  std::size_t* left_out = nullptr, std::size_t* folders_left_out = nullptr);

// Whether a failure to look at a folder means it is gone (missing, or not a folder any more);
// any other error may pass.
bool gone_error(int error_number);
bool folder_gone(const std::filesystem::path& folder);

}  // namespace vantrel::library
