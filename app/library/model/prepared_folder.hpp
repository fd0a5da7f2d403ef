#pragma once
// A folder's listing made ready for the library away from the UI thread: the grid's order and
// rows of a freshly opened folder, its type choices and what the background readers are given.
// Built where the folder is read, so that the UI thread only takes it over.
#include "app/library/model/library_photo.hpp"
#include "app/library/model/thumbnail_item.hpp"
#include "app/library/model/view_options.hpp"

#include <QVariantList>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vantrel::library {

using IndexedPaths = std::vector<std::pair<std::size_t, std::filesystem::path>>;

// The photo indices the view shows, in its order: filtered in folder order, then a stable sort.
std::vector<std::size_t> view_order(std::span<const LibraryPhoto> photos, const ViewOptions& options);
// Each photo's row in the view, none for a photo it doesn't show.
std::vector<std::optional<std::size_t>> view_positions(std::span<const std::size_t> order, std::size_t photo_count);

// The index of the photo at this path, when the photos have it.
std::optional<std::size_t> index_of(std::span<const LibraryPhoto> photos, const std::filesystem::path& path);

// A photo's grid row from what the library knows of it.
ThumbnailItem item_of(const LibraryPhoto& photo, const ThumbnailSlot& slot, bool selected);

// The options a newly opened folder is shown with: no search or filters, the sort kept.
ViewOptions fresh_options(const ViewOptions& current);

struct PreparedFolder {
    std::vector<LibraryPhoto> photos;
    ListingFingerprint fingerprint{};
    // The photos' paths in folder order, for the thumbnails.
    std::vector<std::filesystem::path> paths;
    std::vector<TypeChoice> type_choices;
    // The options the view below was made under.
    ViewOptions options;
    std::vector<std::size_t> view;
    std::vector<std::optional<std::size_t>> positions;
    // The grid's rows: no thumbnail yet, nothing selected.
    QVariantList rows;
    // The photo to keep current, when the listing has it.
    std::optional<std::size_t> kept;
    // What the capture-date reader and the marks reader read: photos without a date, and all.
    IndexedPaths undated;
    IndexedPaths all;
};

// Runnable on any thread.
PreparedFolder prepare_folder(std::vector<LibraryPhoto> listing, const ViewOptions& options,
                              const std::optional<std::filesystem::path>& keep);

}  // namespace vantrel::library
