/*
 * Picks the photo to decode next and hands it to the loader thread. neighbour() takes one step
 * through the view order and yields a path; mark_loaded() compares it with the held photo under
 * the state's mutex and, if they differ, fills the look-ahead slot, replacing a request still
 * waiting there.
 */
#include "app/loader/mark_loaded.hpp"

namespace vantrel::loader {

std::optional<std::filesystem::path> neighbour(const LibraryView& library,
                                               const std::function<bool(const std::filesystem::path&)>& in_photo_library) {
    if (!library.current) return std::nullopt;
    // Signed, so that a step back from position 0 gives -1 and fails the range check instead of
    // wrapping round to a huge index.
    const auto position = static_cast<long long>(*library.current) + (library.direction < 0 ? -1 : 1);
    if (position < 0 || position >= static_cast<long long>(library.view_order.size())) return std::nullopt;
    const std::size_t index = library.view_order[static_cast<std::size_t>(position)];
    if (index >= library.paths.size()) return std::nullopt;
    const std::filesystem::path& path = library.paths[index];
    if (in_photo_library && in_photo_library(path)) return std::nullopt;
    return path;
}

void mark_loaded(ImageLoader& loader, const LibraryView& library, LoadOptions options,
                 const std::function<void()>& lift_thumbnail_hold) {
    if (lift_thumbnail_hold) lift_thumbnail_hold();
    auto next = neighbour(library, loader.services().in_photo_library);
    // Cleared so that the options can equal those stored as requested, which carry no photo
    // engine.
    options.photo_engine.reset();
    ImageLoader::State& state = loader.state();
    std::unique_lock lock(state.mutex);
    if (!next) {
        if (!state.held) return;
        state.ahead_request.reset();
    } else if (state.held && state.held->path == *next && state.held->requested == options) {
        return;
    } else {
        state.ahead_request = AheadRequest{std::move(*next), options};
    }
    lock.unlock();
    state.wake.notify_one();
}

}  // namespace vantrel::loader
