/*
 * Times the GPU pipeline step by step on a blank image and prints each figure as soon as it is
 * known. The steps share one context and one pipeline, so their order is part of what is measured:
 * each render works on the state the earlier steps left. A GPU or pipeline that can't be set up
 * throws InternalError; the returned Result itself only ever reports success.
 */
#include "base/duration_text.hpp"
#include "cli/benchmark_text.hpp"
#include "cli/internal_error.hpp"
#include "cli/subcommands.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/pipeline.hpp"

#include <fmt/format.h>

#include <chrono>

namespace tavik {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the step once and drops its result, so a step stores what it makes in captured variables.
// An exception passes straight through and no figure results.
template <class F>
std::chrono::nanoseconds timed(F&& step) {
    const auto start = Clock::now();
    step();
    const auto end = Clock::now();
    return end > start ? std::chrono::duration_cast<std::chrono::nanoseconds>(end - start) : std::chrono::nanoseconds(0);
}

void line(std::ostream& out, std::string_view text) {
    out << text << '\n';
    // Flushed per line, so a figure is visible while the next step runs and isn't held back if
    // that step throws.
    out.flush();
}

// A full render with read-back: the figure covers the GPU's work and the copy out, never just
// a submission or the image kept from the previous render.
std::chrono::nanoseconds timed_render(irisel::pipeline::Pipeline& pipeline) {
    return timed([&] {
        pipeline.forget_rendered_image();
        (void)pipeline.render_image();
    });
}

}  // namespace

// 5000 × 8192 is 40,960,000 pixels.
base::Result<void> run_benchmark(std::ostream& out) { return run_benchmark_sized(out, 5000, 8192); }

base::Result<void> run_benchmark_sized(std::ostream& out, std::uint32_t width, std::uint32_t height) {
    line(out, "Executing pipeline benchmarks");
    irisel::RgbaImage8 image(width, height);  // every byte zero, alpha included

    // Optionals, because they are filled inside the timed lambdas but must outlive them.
    // Destruction runs in reverse: pipeline, then context, then handles.
    std::optional<irisel::GpuHandles> handles;
    std::optional<irisel::GpuContext> context;
    const auto init = timed([&] {
        auto requested = irisel::request_gpu();
        if (!requested) throw InternalError(fmt::format("request_gpu failed: {}", requested.error().message()));
        handles = std::move(*requested);
        context.emplace(handles->adapter, handles->device, handles->queue);
    });
    line(out, fmt::format("ImageManip GPU init: {}", base::duration_text(init)));

    std::optional<irisel::pipeline::Pipeline> pipeline;
    const auto build = timed([&] {
        auto built = irisel::pipeline::Pipeline::from_image(*context, image);
        if (!built) throw InternalError(fmt::format("Pipeline::from_image failed: {}", built.error().message()));
        pipeline.emplace(std::move(*built));
    });
    line(out, fmt::format("GPU pipeline init: {}", base::duration_text(build)));

    line(out, fmt::format("Initial render: {}", base::duration_text(timed_render(*pipeline))));

    // The figure includes working out and setting the preview size as well as the render. At 5000
    // × 8192 the preview is 610 × 1000.
    const auto preview = timed([&] {
        const auto size = pipeline->image_size();
        const auto [w, h] = preview_size(size.width, size.height);
        pipeline->set_preview_size(std::pair{w, h});
        if (pipeline->preview_size())
            pipeline->preview_chain().render_image();
        else
            pipeline->render_image();
    });
    line(out, fmt::format("Preview render: {}", base::duration_text(preview)));

    // No parameter has changed since the initial render, so this is the figure to compare the
    // first one with.
    line(out, fmt::format("Consecutive render: {}", base::duration_text(timed_render(*pipeline))));
    // Only exposure differs from the record's defaults. Setting it is timed apart from the render
    // that follows.
    const auto set = timed([&] { pipeline->set_parameters(BasicOpsParameters{0.2f, 0.0f, 1.0f, 1.0f, 1.0f}); });
    line(out, fmt::format("Exposure set: {}", base::duration_text(set)));
    line(out, fmt::format("Exposure render: {}", base::duration_text(timed_render(*pipeline))));
    line(out, fmt::format("Exposure consecutive render: {}", base::duration_text(timed_render(*pipeline))));
    return {};
}

}  // namespace tavik
