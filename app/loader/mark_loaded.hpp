#pragma once
// The look-ahead: once a photo is on screen, the next photo in the direction of travel is decoded
// in advance, and nothing else.
#include "app/loader/image_loader.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace vantrel::loader {

// What the look-ahead reads of the library's state.
struct LibraryView {
    // The current position in the view order, if any.
    std::optional<std::size_t> current;
    // +1 after a move forward through the view, -1 after a move backward.
    int direction = 1;
    // View positions to photo indices, and each photo's path.
    std::span<const std::size_t> view_order;
    std::span<const std::filesystem::path> paths;
};

// The neighbour to decode ahead: the photo one step on in the direction of travel, unless that
// lies outside the view or inside the platform photo library.
std::optional<std::filesystem::path> neighbour(const LibraryView& library,
                                               const std::function<bool(const std::filesystem::path&)>& in_photo_library);

// UI thread, after a decoded photo was put on screen: lifts the thumbnail pipeline's hold (the
// photo-open code set it), then asks for the neighbour with the current options, withdraws a
// waiting look-ahead when there is none, or does nothing when the neighbour is already held.
void mark_loaded(ImageLoader& loader, const LibraryView& library, LoadOptions options,
                 const std::function<void()>& lift_thumbnail_hold);

}  // namespace vantrel::loader
