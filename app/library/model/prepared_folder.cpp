/*
 * Turns a folder's photos into the order, grid rows and reader inputs that the library shows,
 * working from its arguments alone. Everything is tied together by index: the order lists photo
 * indices by row, and the positions are its inverse. For a whole listing, prepare_folder makes the
 * order first, since positions and rows follow from it. Library::rebuild_view uses the order,
 * position and lookup helpers by themselves on photos it already holds.
 */
#include "app/library/model/prepared_folder.hpp"

#include "app/library/model/places.hpp"

#include <algorithm>

namespace vantrel::library {

// The search text is prepared once for the whole pass, and each search resumes just after the last
// match. The stable sort leaves photos that compare equal in folder order.
std::vector<std::size_t> view_order(std::span<const LibraryPhoto> photos, const ViewOptions& options) {
    std::vector<std::size_t> order;
    const std::string needle = prepare_search(options.search);
    for (auto i = view::next_match(photos, 0, photos.size(), options, needle); i;
         i = view::next_match(photos, *i + 1, photos.size(), options, needle))
        order.push_back(*i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return view::compare(options, photos[a], photos[b]); });
    return order;
}

// Inverts the order: {2, 0} with 3 photos gives {1, none, 0}. Each index in the order must be
// below the photo count.
std::vector<std::optional<std::size_t>> view_positions(std::span<const std::size_t> order, std::size_t photo_count) {
    std::vector<std::optional<std::size_t>> positions(photo_count);
    for (std::size_t row = 0; row < order.size(); ++row) positions[order[row]] = row;
    return positions;
}

// A linear search by same_path, so "a//b" finds "a/b"; the first match wins.
std::optional<std::size_t> index_of(std::span<const LibraryPhoto> photos, const std::filesystem::path& path) {
    const auto found = std::find_if(photos.begin(), photos.end(), [&](const auto& p) { return same_path(p.path, path); });
    if (found == photos.end()) return std::nullopt;
    return static_cast<std::size_t>(found - photos.begin());
}

ThumbnailItem item_of(const LibraryPhoto& photo, const ThumbnailSlot& slot, bool selected) {
    ThumbnailItem item;
    item.name = photo.name;
    if (slot.image) item.image = *slot.image;
    item.flag = photo.flag;
    item.rating = photo.rating;
    item.status = status_of(slot);
    item.in_photo_library = slot.in_photo_library;
    item.edited = slot.edited;
    item.is_raw = photo.is_raw;
    item.selected = selected;
    return item;
}

// Begins with default options and copies the sort alone, so a field added to ViewOptions is reset
// here unless it is copied too.
ViewOptions fresh_options(const ViewOptions& current) {
    ViewOptions options;
    options.sort_key = current.sort_key;
    options.descending = current.descending;
    return options;
}

PreparedFolder prepare_folder(std::vector<LibraryPhoto> listing, const ViewOptions& options,
                              const std::optional<std::filesystem::path>& keep) {
    PreparedFolder out;
    out.photos = std::move(listing);
    const auto& photos = out.photos;
    out.fingerprint = listing_fingerprint(photos);
    out.paths.reserve(photos.size());
    out.all.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        out.paths.push_back(photos[i].path);
        // The index goes with the path and refers to this listing's order.
        out.all.emplace_back(i, photos[i].path);
        if (!photos[i].taken) out.undated.emplace_back(i, photos[i].path);
    }
    out.type_choices = filter_choices(photos);
    out.options = options;
    out.view = view_order(photos, options);
    out.positions = view_positions(out.view, photos.size());
    // One empty slot serves for every row, as no thumbnail has been loaded yet.
    const ThumbnailSlot empty;
    out.rows.reserve(static_cast<qsizetype>(out.view.size()));
    for (std::size_t index : out.view) out.rows.push_back(item_of(photos[index], empty, false).to_row());
    if (keep) out.kept = index_of(photos, *keep);
    return out;
}

}  // namespace vantrel::library
