#pragma once
// Decoding photos away from the UI thread: the photo the editor opens, answered through a
// completion callback, and one neighbour decoded in advance and held until the user steps to it.
// One mutex guards the four slots; one condition variable wakes the thread "image-loader".
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "core/photo/source.hpp"
#include "store/thread/edit_store.hpp"

#include <any>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <stop_token>
#include <thread>

namespace vantrel::loader {

inline constexpr std::string_view log_target = "vantrel::loader";

using vantrel_core::edit::RawEngine;

struct LoadOptions {
    bool fix_pixel_defects = false;
    RawEngine raw_engine = RawEngine::Brisco;
    // The engine the photo's saved edit names; requests leave it unset, the loader fills it in.
    std::optional<RawEngine> photo_engine;

    friend bool operator==(const LoadOptions&, const LoadOptions&) = default;
};

// The reduced copy of a decoded RAW from which the library thumbnail is developed (in the
// program a thumbnail source). The thumbnail module makes it and reads it; the loader only
// carries it.
using RawThumbSource = std::any;

struct Decoded {
    vantrel_core::photo::Source source;
    std::optional<RawThumbSource> raw_thumb;
};
// The decode, or the error of opening the photo.
using LoadOutcome = base::Result<Decoded>;

// Called once, on the loader thread; a request replaced before the loader took it is dropped
// with its callback uncalled.
using Completion = std::move_only_function<void(LoadOutcome, std::optional<vantrel_core::edit::Edit>)>;

struct OpenRequest {
    std::filesystem::path path;
    LoadOptions options;
    Completion done;
};
struct AheadRequest {
    std::filesystem::path path;
    LoadOptions options;
};
struct HeldPhoto {
    LoadOutcome outcome;
    std::filesystem::path path;
    LoadOptions requested;  // as the look-ahead asked (photo engine unset)
    LoadOptions used;       // as decoded (photo engine from the saved edit)
};

// The saved edits, asked for a photo's own RAW engine; blocks until the edit store answers.
using EditLookup = std::shared_ptr<const vantrel_store::EditStore>;

// What the loader works with, given at construction so that tests can hold a decode open.
struct Services {
    // Opening a photo: Source::load in the program.
    std::function<base::Result<vantrel_core::photo::Source>(const std::filesystem::path&,
                                                            const vantrel_core::photo::LoadOptions&,
                                                            const vantrel_core::photo::RawObserver&)>
        decode;
    // The thumbnail module's reduction of a decoded RAW; none leaves every RAW copy empty.
    std::function<base::Result<RawThumbSource>(const vantrel_core::photo::RawFrame&,
                                               const vantrel_core::photo::ObservedRaw&)>
        reduce_raw;
    // Photos inside the platform photo library are never decoded ahead (they are read from copies).
    std::function<bool(const std::filesystem::path&)> in_photo_library;

    // Source::load, the thumbnail module's binning, the platform's photo library.
    static Services program();
};

class ImageLoader {
public:
    // Starts the thread; fails with "image loader thread" and the system's error when it cannot.
    static base::Result<std::unique_ptr<ImageLoader>> start(Services services);
    // Stops the thread (see stop()).
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // UI thread. Replaces a waiting open request (its callback is never called) and wakes the thread.
    void open(std::filesystem::path path, LoadOptions options, Completion done);
    // UI thread. Replaces the lookup; without one every photo decodes with its engine unset.
    void set_edit_lookup(EditLookup lookup);
    // Ends the thread and waits for it: a decode in progress is cancelled at its next step (only
    // the RAW engine's own decode runs to its end). Waiting requests are dropped uncalled. The
    // program would otherwise only lose the thread with the process.
    void stop();

    // The look-ahead's access to the slots (mark_loaded).
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::optional<HeldPhoto> held;
        std::optional<OpenRequest> open_request;
        std::optional<AheadRequest> ahead_request;
        EditLookup edit_lookup;
        bool stopping = false;
        // Asked by stop(): the decode under way gives up at its next step.
        std::stop_source stop;
    };
    State& state() { return *state_; }
    const Services& services() const { return services_; }

private:
    explicit ImageLoader(Services services);

    Services services_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The thread body: serves the open request first, then the look-ahead, until stopped.
void run(ImageLoader::State& state, const Services& services);

}  // namespace vantrel::loader
