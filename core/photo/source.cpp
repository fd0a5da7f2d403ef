/*
 * Opens a photo by its content and hands back a Source whose pixels are later put on the GPU in
 * small steps. Source::load turns away what isn't a regular file, then load_source sends camera
 * data to load_raw and other images to load_image. A RAW is decoded, searched for defects, shown
 * to the observer and prepared, in that order, with the stop token checked between the steps.
 * Afterwards step_to_gpu is called until it returns true; it feeds either the tiled upload or the
 * RAW development.
 */
#include "core/photo/source.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <new>

#include "base/duration_text.hpp"
#include "base/log.hpp"
#include "core/photo/defect_summary.hpp"
#include "core/photo/photo_library.hpp"
#include "core/photo/raw_failure.hpp"
#include "core/photo/rgba_pixels.hpp"
#include "engine/raw/binning.hpp"
#include "engine/raw/defects.hpp"
#include "io/camera_tiff.hpp"
#include "io/file_types.hpp"
#include "io/raw/raw_engines.hpp"

namespace vantrel_core::photo {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
}

// Hot and dead pixels, counted and (when asked) repaired in the frame's own samples.
std::optional<vantrel_io::metadata::DefectSummary> find_defects(RawFrame& frame, bool fix) {
    irisel::raw::RawInput input = vantrel_io::raw::sensor_input(frame);
    // The samples are lent to the input by a swap instead of a copy. The swap at the end gives
    // them back, repaired or not, because load_raw still needs them in the frame.
    input.samples.swap(frame.samples);
    std::optional<vantrel_io::metadata::DefectSummary> summary;
    // Detection reads the samples by the frame's own geometry: only a consistent frame is
    // searched; an inconsistent one fails its preparation right after.
    if (input.layout != irisel::raw::SensorLayout::Linear && input.validate()) {
        const auto defects = irisel::raw::defects::detect(input);
        // At this point these are the frame's own samples, so the observer and the preparation see
        // the repaired values. Without `fix` the defects are counted and the samples stay as they
        // were.
        if (fix) irisel::raw::defects::repair(input.samples, defects);
        summary = defect_summary(defects.hot, defects.dead, frame.crop_area.width, frame.crop_area.height, fix);
    }
    input.samples.swap(frame.samples);
    return summary;
}

bool cancelled(const LoadOptions& options) { return options.stop.stop_requested(); }

base::Result<Source> load_raw(const std::filesystem::path& path, const LoadOptions& options, const RawObserver& observer,
                              bool named_raw) {
    const auto start = Clock::now();
    auto recipe = vantrel_vendors::fujifilm::read_recipe(path);
    if (cancelled(options)) return base::fail(std::string(load_cancelled_text));
    auto decoded = vantrel_io::raw::raw_engines::decode(path, options.raw_engine, options.edit_raw_engine);
    if (cancelled(options)) return base::fail(std::string(load_cancelled_text));
    // Camera data under a name that doesn't announce it, in a form no RAW engine takes, is
    // refused by its type (the engine's reason as the cause) rather than shown as whatever
    // image the file also holds.
    if (!decoded && !named_raw) return base::fail(vantrel_io::raw_not_supported_text(path), raw_failure(path, decoded.error()));
    if (!decoded) return std::unexpected(raw_failure(path, decoded.error()));
    RawFrame& frame = decoded->frame;

    std::optional<vantrel_io::metadata::DefectSummary> defects;
    // Frames of the Apple engine aren't searched: their summary stays empty, which isn't the same
    // as a summary that counts no defects.
    if (decoded->engine != RawEngine::Apple) defects = find_defects(frame, options.fix_pixel_defects);
    if (cancelled(options)) return base::fail(std::string(load_cancelled_text));

    base::log::debug(source_target, "Decoded RAW {} {} ({}-bit, {}) in {}", frame.make, frame.model,
                     frame.bits_per_sample, vantrel_io::raw::display_name(decoded->engine), base::duration_text(since(start)));
    // This has to come before the moves below, while the frame still has its samples and `recipe`
    // its contents. Both are passed by reference to locals of this call, so an observer that wants
    // to keep something must copy it.
    if (observer) observer(frame, ObservedRaw{decoded->as_shot_white, frame, recipe});
    if (cancelled(options)) return base::fail(std::string(load_cancelled_text));

    Source source;
    irisel::raw::RawInput input = vantrel_io::raw::sensor_input(frame);
    // From here on the frame is read for its metadata only.
    input.samples = std::move(frame.samples);
    if (input.layout == irisel::raw::SensorLayout::Linear) {
        // A linear frame becomes float pixels during the load itself, so start_raw_development
        // later finds no PreparedRaw in it and leaves it alone.
        auto binned = irisel::raw::develop_binned(input, 1);
        if (!binned) return std::unexpected(binned.error().error());
        source.pixels = irisel::RgbaImageF32(binned->width, binned->height, std::move(binned->pixels));
    } else {
        auto prepared = irisel::raw::prepare(input);
        if (!prepared) return std::unexpected(prepared.error().error());
        source.pixels = std::move(*prepared);
    }
    // A bit depth of 0 is left out of the label: a model "X" with 14 bits reads "X · 14-bit RAW",
    // with 0 just "X · RAW".
    source.label = frame.bits_per_sample == 0 ? fmt::format("{} · RAW", frame.model)
                                              : fmt::format("{} · {}-bit RAW", frame.model, frame.bits_per_sample);
    // The time counts from before the recipe was read and includes the observer's call.
    source.load_time = since(start);
    source.as_shot_white = decoded->as_shot_white;
    source.make = frame.make;
    source.recipe = std::move(recipe.recipe);
    source.lens_table = std::move(recipe.lens_table);
    source.exposure.f_number = frame.f_number;
    source.exposure.exposure_time = frame.exposure_time;
    source.exposure.iso = frame.iso;
    source.exposure.focal_length = frame.focal_length;
    source.exposure.exposure_bias = frame.exposure_bias;
    source.exposure.defects = defects;
    source.engine = decoded->engine;
    return source;
}

base::Result<Source> load_image(const std::filesystem::path& path) {
    const auto start = Clock::now();
    auto decoded = photo::decode_image(path, SampleLayout::rgba_if_cheap);
    if (!decoded) return std::unexpected(decoded.error());
    Source source;
    // Only 16-bit layouts keep their depth. The others, float included, end as 8-bit pixels with
    // an empty label, and into_pipeline then describes the photo by its size alone.
    if (is_sixteen_bit(decoded->image.layout)) {
        source.pixels = rgba16_pixels(decoded->image);
        source.label = "16-bit";
    } else {
        source.pixels = rgba8_pixels(std::move(decoded->image));
    }
    base::log::debug(source_target, "Decoded image in {}", base::duration_text(since(start)));
    source.load_time = since(start);
    source.exposure = std::move(decoded->exposure);
    // Defect counts belong to the RAW path, so an ordinary image reports none.
    source.exposure.defects.reset();
    source.incomplete = decoded->incomplete;
    source.damaged = decoded->damaged;
    return source;
}

base::Result<Source> load_source(const std::filesystem::path& path, const LoadOptions& options,
                                 const RawObserver& observer) {
    auto copy = os::photo_library::open_copy(path);
    if (!copy) return std::unexpected(copy.error());
    // The copy's folder (if any) goes when `copy` does, whatever the outcome.
    const std::filesystem::path& read = copy->path;
    if (cancelled(options)) return base::fail(std::string(load_cancelled_text));
    // Camera data is looked for before the other types. The name only decides how a failed decode
    // is worded, not whether a RAW decode is tried.
    if (vantrel_io::read_magic(read)) return load_raw(read, options, observer, vantrel_io::announced_raw(read));
    if (vantrel_io::is_heif_file(read)) return base::fail("Core Image isn't available on this system");
    return load_image(read);
}

}  // namespace

base::Result<Source> Source::load(const std::filesystem::path& path, LoadOptions options, const RawObserver& observer) {
    // A FIFO or a device is never opened (reading one may wait for ever), nor a folder.
    std::error_code error;
    // When the status can't be read, both checks below are skipped and the path goes on to
    // load_source.
    const auto status = std::filesystem::status(path, error);
    if (!error && std::filesystem::is_directory(status))
        return base::fail("Could not open file", base::os_error(EISDIR));
    if (!error && !std::filesystem::is_regular_file(status))
        return base::fail("Could not open file", base::Error("not a regular file"));
    // Running out of memory ends this load with its error, not the program.
    try {
        return load_source(path, options, observer);
    } catch (const std::bad_alloc&) {
        return base::fail("Could not decode image", base::Error("out of memory"));
    }
}

base::Result<std::optional<Source>> Source::embedded_preview(const std::filesystem::path& path) {
    if (os::photo_library::contains(path)) return std::nullopt;
    const auto start = Clock::now();
    auto preview = vantrel_io::raw::raw_engines::preview(path);
    if (!preview) return std::unexpected(preview.error().error());
    // An empty optional isn't a failure: the file was read and holds no preview.
    if (!*preview) return std::nullopt;
    Source source;
    source.pixels = std::move(**preview);
    source.label = "Embedded preview";
    source.load_time = since(start);
    return std::optional<Source>(std::move(source));
}

void Source::start_raw_development(const irisel::GpuContext& context) {
    auto* prepared = std::get_if<irisel::raw::PreparedRaw>(&pixels);
    // Once development has started, `pixels` no longer holds a PreparedRaw. Later calls therefore
    // return here, and develop_started keeps the time of the first one.
    if (!prepared) return;
    develop_started = Clock::now();
    // Assigning to `pixels` destroys the object `prepared` points to, so its contents are moved to
    // a local first and the pointer isn't used again.
    irisel::raw::PreparedRaw taken = std::move(*prepared);
    pixels = irisel::raw::RawDevelop::start(context, std::move(taken));
}

bool Source::step_raw_development(const irisel::GpuContext& context) {
    start_raw_development(context);
    if (auto* developing = std::get_if<irisel::raw::RawDevelop>(&pixels)) return developing->poll_step(context, 4);
    return true;
}

bool Source::step_to_gpu(const irisel::GpuContext& context) {
    if (!upload) {
        // The exchange leaves a default image in `pixels`, so from now on the photo's size has to
        // come from `upload`, as into_pipeline takes it.
        if (auto* rgba8 = std::get_if<irisel::RgbaImage8>(&pixels)) upload.emplace(context, std::exchange(*rgba8, {}));
        else if (auto* rgba16 = std::get_if<irisel::RgbaImage16>(&pixels)) upload.emplace(context, std::exchange(*rgba16, {}));
        // The upload's time is the photo's time on the GPU, as a RAW's development is.
        if (upload) develop_started = Clock::now();
    }
    if (upload) return upload->step(context);
    // A linear float image gets no upload above and has nothing to develop, so this returns true
    // at once; build uploads it whole.
    return step_raw_development(context);
}

}  // namespace vantrel_core::photo
