#pragma once
// A photo file opened for rendering, before any GPU work: decoded pixels of an ordinary image or
// the prepared RAW input of a camera file, with the facts about the photo the edit model needs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/error.hpp"
#include "core/photo/decode_image.hpp"
#include "engine/buffer/tiled_upload.hpp"
#include "engine/context.hpp"
#include "engine/image.hpp"
#include "engine/raw/develop/prepare.hpp"
#include "engine/raw/develop/raw_develop.hpp"
#include "io/metadata/exposure.hpp"
#include "io/raw/raw_frame.hpp"
#include "vendors/fujifilm/read_recipe.hpp"

namespace vantrel_core::edit {
struct DevelopParameters;
}

namespace vantrel_core::photo {

// What is said of a photo whose file ends before the whole photo (`Source::incomplete`), or whose
// data breaks down within it (`Source::damaged`): the editor's notice, its title filled with the
// file's name, and tavik's warning.
inline constexpr const char* incomplete_title = "{} is incomplete";
inline constexpr const char* incomplete_text =
    "The file ends before the whole photo: the missing part shows grey, and an export shows it too.";
inline constexpr const char* incomplete_damaged_text =
    "The file is damaged: the part of the photo that doesn't decode shows grey or wrong, and an export shows it too.";
// The notice's text for a photo that is incomplete, by why.
inline const char* incomplete_text_of(bool damaged) { return damaged ? incomplete_damaged_text : incomplete_text; }

// The log target keeps the name that log filters already use.
inline constexpr std::string_view source_target = "vantrel_core::io::source";

using vantrel_io::raw::RawEngine;
using vantrel_io::raw::RawFrame;

// Exactly one of: the prepared RAW (not yet developed), its stepped development, a scene-linear
// image (a RAW without a colour mosaic), 8-bit or 16-bit RGBA pixels.
using SourcePixels = std::variant<irisel::raw::PreparedRaw, irisel::raw::RawDevelop, irisel::RgbaImageF32,
                                  irisel::RgbaImage8, irisel::RgbaImage16>;

struct LoadOptions {
    bool fix_pixel_defects = false;
    RawEngine raw_engine = RawEngine::Brisco;
    std::optional<RawEngine> edit_raw_engine;
    // A load nobody waits for any more (the program quits) ends at the next step of its own, with
    // the error "the load was cancelled"; the RAW engine's decode itself runs to its end.
    std::stop_token stop;
};

inline constexpr std::string_view load_cancelled_text = "the load was cancelled";

// What the observer of a RAW load is shown besides the frame.
struct ObservedRaw {
    std::optional<std::pair<double, double>> as_shot_white;
    const RawFrame& frame;
    const vantrel_vendors::fujifilm::PhotoRecipe& recipe;
};
// Called at most once, on the loading thread, after any repair and before preparation.
using RawObserver = std::function<void(const RawFrame&, const ObservedRaw&)>;

struct SourcePipeline;

struct Source {
    SourcePixels pixels = irisel::RgbaImage8{};
    std::string label;
    std::optional<std::pair<double, double>> as_shot_white;
    std::optional<std::string> make;
    std::optional<vantrel_vendors::fujifilm::Recipe> recipe;
    std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table;
    vantrel_io::metadata::ExposureSummary exposure;
    std::optional<RawEngine> engine;
    std::optional<std::chrono::nanoseconds> load_time;
    std::optional<std::chrono::steady_clock::time_point> develop_started;
    // The file ended before the image did (a cut-off copy): it shows and exports with grey.
    bool incomplete = false;
    // Besides: its data broke down within the whole file (the incomplete notice's damaged form).
    bool damaged = false;
    // An ordinary image being put on the GPU a tile at a time (step_to_gpu): it holds the pixels.
    std::optional<irisel::buffer::TiledUpload> upload;

    static base::Result<Source> load(const std::filesystem::path& path, LoadOptions options,
                                     const RawObserver& observer = {});
    static base::Result<DecodedImage> decode_image(const std::filesystem::path& path) { return photo::decode_image(path); }
    // None when the file has no embedded preview (or lies in the photo library).
    static base::Result<std::optional<Source>> embedded_preview(const std::filesystem::path& path);

    // Starts a prepared RAW's development (its pass schedule); anything else stays as it is.
    void start_raw_development(const irisel::GpuContext& context);
    // Starts or continues the RAW development, at most 4 passes a call; true when nothing is
    // left to develop. Runs on the thread that owns the context.
    bool step_raw_development(const irisel::GpuContext& context);
    // Like step_raw_development, and for an 8-bit or 16-bit image one tile of its upload a call;
    // true when nothing is left to put on the GPU before the pipeline is built.
    bool step_to_gpu(const irisel::GpuContext& context);

    // Consumes the source (see source_pipeline.hpp). A pipeline built to render one photo whole
    // (an export) lets its stages share two images at every size and read the image before them
    // where it lies: each stage it runs touches no memory of its own.
    base::Result<SourcePipeline> into_pipeline(const irisel::GpuContext& context, const edit::DevelopParameters& initial,
                                               bool rendered_whole = false) &&;
};

}  // namespace vantrel_core::photo
