/*
 * Runs one thread that turns photo paths into decoded photos. open() and the look-ahead put
 * requests into the slots of State under its mutex and notify its condition variable; run() takes
 * one request at a time, an open one before a look-ahead. Both serve functions release the lock
 * for the edit lookup and the decode, so a caller on the UI thread waits for neither. A look-ahead
 * leaves its outcome in the held slot, and a later open of the same path with equal options takes
 * it from there instead of decoding again.
 */
#include "app/loader/image_loader.hpp"

#include "app/library/thumbnails/source.hpp"
#include "app/loader/thumbnail_from_decoded.hpp"
#include "base/duration_text.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "core/photo/photo_library.hpp"

#include <chrono>
#include <system_error>

namespace vantrel::loader {
namespace {

struct Lookup {
    std::optional<vantrel_core::edit::Edit> edit;
    std::optional<RawEngine> engine;
};

// The saved edit and the engine it names; waits for the edit store.
Lookup look_up(const EditLookup& lookup, const std::filesystem::path& path) {
    if (!lookup) return {};
    Lookup found;
    // With its fills' pixels, which the editor's mask layers are drawn from on the UI thread: a
    // packed fill would be decoded there.
    found.edit = vantrel_store::load_edit(*lookup, path);
    if (found.edit) found.engine = found.edit->raw_engine;
    return found;
}

LoadOutcome decode(const Services& services, const std::filesystem::path& path, const LoadOptions& options,
                   std::stop_token stop) {
    // The observer fills this local by reference while services.decode runs, so it is declared
    // before that call and moved out only after it.
    std::optional<RawThumbSource> copy;
    auto source = services.decode(path, {options.fix_pixel_defects, options.raw_engine, options.photo_engine, std::move(stop)},
                                  thumbnail_from_decoded(services, copy));
    if (!source) return std::unexpected(std::move(source.error()));
    return Decoded{std::move(*source), std::move(copy)};
}

void serve_open(std::unique_lock<std::mutex>& lock, ImageLoader::State& state, const Services& services) {
    // Moving out of an optional leaves it engaged. Without the reset that follows, run() would
    // find the same request waiting again, with its path and callback already moved away.
    OpenRequest request = std::move(*state.open_request);
    state.open_request.reset();
    // A copy of the shared pointer keeps this store alive for the request, even if
    // set_edit_lookup() replaces it once the lock is released.
    const EditLookup lookup = state.edit_lookup;
    lock.unlock();

    Lookup found = look_up(lookup, request.path);
    LoadOptions options = request.options;
    // Filled in before the comparison with the held photo, which records the engine it was decoded
    // with. If the saved edit has come to name another engine since the look-ahead, the options
    // differ and the photo is decoded afresh.
    options.photo_engine = found.engine;

    lock.lock();
    // Taken out of the slot for the comparison: a hit leaves the slot empty, a miss puts the photo
    // back for a later open. A failed look-ahead is held too, so a hit can hand over its error
    // without a second try.
    std::optional<HeldPhoto> held = std::move(state.held);
    state.held.reset();
    // Paths compare component by component.
    const bool hit = held && held->path == request.path && held->used == options;
    if (!hit) state.held = std::move(held);
    lock.unlock();

    LoadOutcome outcome = hit ? std::move(held->outcome) : decode(services, request.path, options, state.stop.get_token());
    if (hit) base::log::debug(log_target, "{} was decoded in advance", request.path.string());
    // Called without the lock, so the callback may itself call open().
    request.done(std::move(outcome), std::move(found.edit));
}

void serve_ahead(std::unique_lock<std::mutex>& lock, ImageLoader::State& state, const Services& services) {
    AheadRequest request = std::move(*state.ahead_request);
    state.ahead_request.reset();
    // At most one photo held plus the one being decoded.
    state.held.reset();
    const EditLookup lookup = state.edit_lookup;
    lock.unlock();

    LoadOptions options = request.options;
    // Only the engine is kept from this lookup. The open reads the edit again, so the completion
    // gets the edit as saved by then.
    options.photo_engine = look_up(lookup, request.path).engine;
    const auto start = std::chrono::steady_clock::now();
    LoadOutcome outcome = decode(services, request.path, options, state.stop.get_token());
    if (base::log::enabled(base::log::Level::debug, log_target))
        base::log::debug(log_target, "Decoded {} in advance in {}", request.path.string(),
                         base::duration_text(std::chrono::steady_clock::now() - start));

    lock.lock();
    // Both sets of options are stored: mark_loaded() compares the requested ones, for it doesn't
    // know the photo's engine, and serve_open() the used ones.
    state.held = HeldPhoto{std::move(outcome), std::move(request.path), request.options, options};
}

}  // namespace

Services Services::program() {
    Services services;
    services.decode = [](const std::filesystem::path& path, const vantrel_core::photo::LoadOptions& options,
                         const vantrel_core::photo::RawObserver& observer) {
        return vantrel_core::photo::Source::load(path, options, observer);
    };
    services.reduce_raw = [](const vantrel_core::photo::RawFrame& frame,
                             const vantrel_core::photo::ObservedRaw& raw) -> base::Result<RawThumbSource> {
        auto source = library::thumbnails::source::bin_frame(frame, raw.as_shot_white, raw.recipe.lens_table, raw.recipe.recipe);
        if (!source) return std::unexpected(std::move(source.error()));
        return RawThumbSource(std::move(*source));
    };
    services.in_photo_library = [](const std::filesystem::path& path) {
        return vantrel_core::os::photo_library::contains(path);
    };
    return services;
}

void run(ImageLoader::State& state, const Services& services) {
    std::unique_lock lock(state.mutex);
    for (;;) {
        // The condition is tested under the mutex before sleeping, so a notification sent while
        // the thread was decoding isn't lost.
        state.wake.wait(lock, [&] { return state.stopping || state.open_request || state.ahead_request; });
        if (state.stopping) return;
        // An open request that arrives during a look-ahead waits for that decode to end. If it
        // asks for the same photo, it then finds it held.
        if (state.open_request) serve_open(lock, state, services);
        else serve_ahead(lock, state, services);
        // serve_open() returns without the lock and serve_ahead() with it; the next wait needs it
        // held.
        if (!lock.owns_lock()) lock.lock();
    }
}

ImageLoader::ImageLoader(Services services) : services_(std::move(services)), state_(std::make_shared<State>()) {}

base::Result<std::unique_ptr<ImageLoader>> ImageLoader::start(Services services) {
    std::unique_ptr<ImageLoader> loader(new ImageLoader(std::move(services)));
    try {
        // The thread shares ownership of the state but has only a plain pointer to the services.
        // That holds because the loader stays at its heap address and its destructor joins the
        // thread before the members go.
        loader->thread_ = base::spawn_named("image-loader", [state = loader->state_, services = &loader->services_] {
            run(*state, *services);
        });
    } catch (const std::system_error& error) {
        return std::unexpected(base::os_error(error.code().value()).context("image loader thread"));
    }
    return loader;
}

ImageLoader::~ImageLoader() { stop(); }

void ImageLoader::open(std::filesystem::path path, LoadOptions options, Completion done) {
    {
        std::lock_guard lock(state_->mutex);
        options.photo_engine.reset();
        state_->open_request = OpenRequest{std::move(path), options, std::move(done)};
    }
    state_->wake.notify_one();
}

void ImageLoader::set_edit_lookup(EditLookup lookup) {
    std::lock_guard lock(state_->mutex);
    state_->edit_lookup = std::move(lookup);
}

void ImageLoader::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->open_request.reset();
        state_->ahead_request.reset();
    }
    // A decode under way (a large RAW read ahead) ends at its next step instead of holding the
    // quitting program.
    state_->stop.request_stop();
    state_->wake.notify_one();
    // The check lets the destructor call stop() again after an explicit stop, or after a start
    // whose thread was never made.
    if (thread_.joinable()) thread_.join();
}

}  // namespace vantrel::loader
