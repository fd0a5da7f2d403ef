/*
 * Builds a card's listing in two steps: names are sorted into kinds by extension alone, then each
 * accepted file is looked at on disk for its size, time or reason to be left out. `list_card`
 * drives both over "DCIM" and its direct sub-folders, going no deeper.
 */
#include "io/import/card_files.hpp"

#include "base/regular_file.hpp"
#include "io/file_types.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace vantrel_io::import {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 5> video_extensions = {"mov", "mp4", "mts", "avi", "m2ts"};

bool is_video(const fs::path& path) {
    const auto extension = lower_extension(path);
    return extension && std::find(video_extensions.begin(), video_extensions.end(), *extension) != video_extensions.end();
}

// A static object, so the reference `card_kind` binds to it stays valid after the return.
const IsListedName& image_input_test() {
    static const IsListedName test = [](const fs::path& path) { return is_image_file(path); };
    return test;
}

}  // namespace

std::optional<CardKind> card_kind(const fs::path& path, bool videos, const IsListedName& is_photo) {
    const IsListedName& photo = is_photo ? is_photo : image_input_test();
    // The photo test comes first: a RAW extension that `is_photo` refuses is not listed as RAW.
    if (photo(path)) return is_raw_extension(path) ? CardKind::raw : CardKind::image;
    if (videos && is_video(path)) return CardKind::video;
    return std::nullopt;
}

CardFile card_file(fs::path path, CardKind kind) {
    CardFile file{std::move(path), kind, 0, std::nullopt, std::nullopt};
    struct stat st {};
    // Gone since it was listed or chosen: the copy says so, as a failure.
    if (::lstat(file.path.c_str(), &st) != 0) return file;
    if (!S_ISREG(st.st_mode)) {
        file.left_out = base::not_regular_text;
        return file;
    }
    file.size = static_cast<std::uint64_t>(st.st_size);
    // A value outside this range leaves the time unset instead of being cast to an unsigned
    // number.
    if (st.st_mtim.tv_nsec >= 0 && st.st_mtim.tv_nsec < 1'000'000'000)
        file.modified = CardTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    // Nothing to show or keep: a photo that can't be opened, not one to copy.
    if (file.size == 0) file.left_out = empty_file_text;
    return file;
}

base::Result<CardListing> list_card(const fs::path& card_root, bool videos, const IsListedName& is_photo) {
    const fs::path dcim = card_root / "DCIM";
    struct stat st {};
    // Checked here because a `DirectoryListing` that can't open its folder just ends, and a card
    // without "DCIM" would pass for an empty one.
    if (::stat(dcim.c_str(), &st) != 0) return std::unexpected(base::os_error(errno));
    if (!S_ISDIR(st.st_mode)) return std::unexpected(base::os_error(ENOTDIR));

    CardListing listing;
    std::vector<fs::path> folders{dcim};
    for (auto& sub : collect(subfolders(dcim), &listing.folders_left_out)) folders.push_back(std::move(sub));
    const auto listed = [&](const fs::path& path) { return card_kind(path, videos, is_photo).has_value(); };
    for (auto& folder : folders) {
        CardFolder found{folder, {}};
        for (auto& path : collect(photo_files(folder, listed), &listing.names_left_out)) {
            // Has a value because `listed` accepted this path, so `is_photo` must answer the same
            // both times. Taken before the path is moved from.
            const auto kind = *card_kind(path, videos, is_photo);
            found.files.push_back(card_file(std::move(path), kind));
        }
        listing.folders.push_back(std::move(found));
    }
    return listing;
}

}  // namespace vantrel_io::import
