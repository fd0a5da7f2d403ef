/*
 * Turns a loaded Source into a GPU pipeline with its stages, in one call that uses the source up.
 * build chooses the input by what the source holds: an upload under way, a RAW development, a
 * prepared RAW or plain pixels. A development begun by the stepping calls is run to its end here,
 * and one never begun is built in one go. into_pipeline puts an out-of-memory scope around all
 * this, then sets the parameters and moves the photo's facts into the result.
 */
#include "core/photo/source_pipeline.hpp"

#include <fmt/format.h>

#include <malloc.h>

#include <memory>

#include "base/log.hpp"
#include "core/photo/standard_stages.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/errors.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/shaders/masked_adjustments.hpp"

namespace vantrel_core::photo {
namespace {

using irisel::pipeline::Pipeline;
using Size = std::pair<std::uint32_t, std::uint32_t>;

// A failed build: out of GPU memory for an image of a size, or the engine's own error.
struct BuildFailure {
    // When this is set, into_pipeline reports the size and leaves `error` unused.
    std::optional<Size> out_of_memory;
    base::Error error;
};

Size pixel_size(const SourcePixels& pixels) {
    return std::visit(
        [](const auto& p) -> Size {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, irisel::raw::PreparedRaw>) return {p.width, p.height};
            else if constexpr (std::is_same_v<T, irisel::raw::RawDevelop>) return p.output_size();
            else return {p.width, p.height};
        },
        pixels);
}

std::expected<Pipeline, BuildFailure> build(const irisel::GpuContext& context, SourcePixels& pixels,
                                            std::optional<irisel::buffer::TiledUpload>& upload) {
    auto engine_error = [](const auto& e) { return std::unexpected(BuildFailure{std::nullopt, e.error()}); };
    // This comes first because step_to_gpu leaves a default RgbaImage8 in `pixels`: the 8-bit
    // branch below would take that for the photo.
    if (upload) {
        auto input = std::move(*upload).finish(context);
        upload.reset();
        return Pipeline(context, std::make_shared<irisel::buffer::InputBuffer>(std::move(input)));
    }
    if (auto* developing = std::get_if<irisel::raw::RawDevelop>(&pixels)) {
        // A development that was started but not finished is finished here.
        while (!developing->poll_step(context, 4)) {
        }
        auto built = irisel::raw::pipeline_from_stepped_development(context, *developing);
        // Of the branches here, only this one can pass on the size that memory ran out for.
        if (!built) return std::unexpected(BuildFailure{built.error().size, built.error().error()});
        return std::move(*built);
    }
    if (auto* prepared = std::get_if<irisel::raw::PreparedRaw>(&pixels)) {
        auto built = irisel::raw::pipeline_from_raw_source(context, *prepared);
        if (!built) return engine_error(built.error());
        return std::move(*built);
    }
    if (auto* linear = std::get_if<irisel::RgbaImageF32>(&pixels)) {
        auto input = irisel::buffer::InputBuffer::upload_linear(context, *linear);
        return Pipeline(context, std::make_shared<irisel::buffer::InputBuffer>(std::move(input)));
    }
    if (auto* rgba8 = std::get_if<irisel::RgbaImage8>(&pixels)) {
        auto built = Pipeline::from_image(context, *rgba8);
        if (!built) return engine_error(built.error());
        return std::move(*built);
    }
    auto built = Pipeline::from_image(context, std::get<irisel::RgbaImage16>(pixels));
    if (!built) return engine_error(built.error());
    return std::move(*built);
}

}  // namespace

base::Result<SourcePipeline> Source::into_pipeline(const irisel::GpuContext& context,
                                                   const edit::DevelopParameters& initial, bool rendered_whole) && {
    using Clock = std::chrono::steady_clock;
    // For a photo that was stepped, the time runs from its first step and so includes the waits
    // between steps.
    const auto start = develop_started.value_or(Clock::now());
    // This is taken before build, which resets `upload`. It serves only the out-of-memory report.
    const Size size = upload ? Size{upload->size().width, upload->size().height} : pixel_size(pixels);

    // Nothing may return between this push and its pop, so a failed build is kept in `built` and
    // looked at afterwards. The stages are added inside the scope too, which covers what they
    // allocate.
    context.device.push_error_scope(irisel::gpu::ErrorFilter::out_of_memory);
    auto built = build(context, pixels, upload);
    if (built) {
        if (rendered_whole) {
            built->set_pool_threshold(0);
            built->set_adopt_inputs(true);
        }
        add_standard_stages(*built);
        built->add_modifier(irisel::pipeline::stages::masked_adjustments());
    }
    const auto scope_error = context.device.pop_error_scope();
    // The scope is looked at before the build's own result: a lack of memory is reported as such
    // even when build returned a pipeline or another error.
    if (scope_error) {
        base::log::error("irisel", "Out of GPU memory for a {} × {} px image: {}", size.first, size.second,
                         scope_error->message);
        return base::fail(irisel::OutOfGpuMemory{size}.message());
    }
    if (!built) {
        if (built.error().out_of_memory) return base::fail(irisel::OutOfGpuMemory{*built.error().out_of_memory}.message());
        return std::unexpected(built.error().error);
    }
    built->set_parameters(initial);

    const auto [width, height] = built->image_size();
    // A 16-bit image of 6000 × 4000 reads "16-bit · 6000 × 4000", an 8-bit one just "6000 × 4000".
    std::string description = label.empty() ? fmt::format("{} × {}", width, height)
                                             : fmt::format("{} · {} × {}", label, width, height);
    // This is asked before `pixels` is replaced. A linear RAW holds float pixels by now and
    // doesn't count.
    const bool raw = std::holds_alternative<irisel::raw::PreparedRaw>(pixels) ||
                     std::holds_alternative<irisel::raw::RawDevelop>(pixels);
    // This frees the source's pixels now instead of with the Source, and must precede the trim,
    // which can give back only freed memory.
    pixels = irisel::RgbaImage8{};
    // A RAW's prepared blocks (about 55 MB at 24 MP) lie in the heap, where freeing them keeps
    // their pages: for an export they go back to the system before the stages fill their images.
    // The editor keeps them for the next photo: trimming holds every arena's lock for tens of
    // milliseconds, and the UI thread's next allocation waited for it.
    if (raw && rendered_whole) malloc_trim(0);
    // The values go in by position and must follow SourcePipeline's declaration. Neighbours of one
    // type, such as `incomplete` and `damaged`, would change places without a compile error.
    return SourcePipeline{as_shot_white,
                          std::move(*built),
                          std::move(description),
                          std::move(label),
                          std::move(lens_table),
                          std::move(make),
                          std::move(exposure),
                          load_time,
                          std::move(recipe),
                          engine,
                          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start),
                          incomplete,
                          damaged};
}

}  // namespace vantrel_core::photo
