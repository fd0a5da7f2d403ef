#pragma once
// What is on a memory card, as every view of it counts it: the files its "DCIM" folder and that
// folder's visible sub-folders hold in a photo's (or a video's) place, by the library's listing
// rule. The card panel counts them, the grid shows the photos among them and the import copies
// those that can be copied and says why it left out the others.
#include "base/error.hpp"
#include "io/folder_listing.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel_io::import {

enum class CardKind : std::uint8_t { raw = 0, image = 1, video = 2 };

struct CardTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const CardTime&) const = default;
};

struct CardFile {
    std::filesystem::path path;
    CardKind kind = CardKind::image;
    // A regular file's size and modification time (links not followed); 0 and none otherwise.
    std::uint64_t size = 0;
    std::optional<CardTime> modified;
    // Why it can't be copied (not a regular file, or empty); none for a file to copy.
    std::optional<std::string> left_out;
    bool operator==(const CardFile&) const = default;
};

struct CardFolder {
    std::filesystem::path path;
    std::vector<CardFile> files;  // in listing order
};

struct CardListing {
    // "DCIM" first, then its sub-folders in listing order.
    std::vector<CardFolder> folders;
    // Files and sub-folders the listing left out for names that aren't UTF-8.
    std::size_t names_left_out = 0;
    std::size_t folders_left_out = 0;
};

inline constexpr const char* empty_file_text = "the file is empty";

// The kind by extension: RAW, another photo `is_photo` takes, or (with `videos`) a video; none for
// anything else.
std::optional<CardKind> card_kind(const std::filesystem::path& path, bool videos, const IsListedName& is_photo);

// The file at `path` looked at without following a link or opening it: its size and time, or why
// it can't be copied. A file that isn't there (any more) is left to the copy to fail on.
CardFile card_file(std::filesystem::path path, CardKind kind);

// The card's files. Fails only when "DCIM" can't be listed. `is_photo` defaults to the image input
// side's own test.
base::Result<CardListing> list_card(const std::filesystem::path& card_root, bool videos, const IsListedName& is_photo = {});

}  // namespace vantrel_io::import
