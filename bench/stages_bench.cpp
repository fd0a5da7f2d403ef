// Every stage of the engine on a 24 MP photo (6000 × 4000, 2048-pixel tiles) beside a plain copy
// pass of the same image on the same device: the time of one render of the stage until the GPU
// is done (best of a few, after a warm-up run), and its ratio to the copy. RAW development starts
// from a prepared synthetic frame (the CPU preparation is not part of it).
// Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 on a machine without a GPU; STAGES=<text> runs the copy
// pass and the stages whose name holds the text.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/develop/develop.hpp"
#include "engine/ops/bloom/bloom.hpp"
#include "engine/ops/heal/heal.hpp"
#include "engine/ops/lens/lens_correction.hpp"
#include "engine/ops/noise/noise_reduction.hpp"
#include "engine/ops/sharpen/sharpen.hpp"
#include "engine/output/export_output.hpp"
#include "engine/raw/develop/raw_develop.hpp"
#include "synthetic_raw.hpp"

namespace {

using namespace irisel;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
// RUNS sets how many timed runs each row gets. Text that isn't a number reads as 0 and is raised
// to 1, so best_ms has at least one timing to return.
const int runs = [] {
    const char* text = std::getenv("RUNS");
    return text ? std::max(1, std::atoi(text)) : 3;
}();

// Best time in ms of `step` followed by waiting for the GPU, after one warm-up run.
double best_ms(const GpuContext& gpu, const std::function<void()>& step) {
    // The warm-up run is waited for as well; otherwise its GPU work would still be running when
    // the first timed run starts.
    step();
    gpu.device.poll(true);
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step();
        gpu.device.poll(true);
        // The minimum is kept rather than the mean, so a run slowed by something else on the
        // machine doesn't count.
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

RgbaImage8 photo() {
    RgbaImage8 image(kWidth, kHeight);
    // A row is 6000 × 4 = 24000 bytes, so i / 24000 is the row number and each row shifts the
    // pattern by 13. The first byte of row 1 is (168000 + 13) % 251 = 94. The divisor has to
    // follow kWidth.
    for (std::size_t i = 0; i < image.samples.size(); ++i)
        image.samples[i] = static_cast<std::uint8_t>((i * 7 + (i / 24000) * 13) % 251);
    return image;
}

// Builds the stage once, outside any timing, and returns a step that encodes it again on each
// call. The stage sits in a shared_ptr because std::function needs a copyable callable. The
// context is held by reference and must outlive the step; the parameters are copied in.
template <class Stage>
std::function<void()> stage_run(const GpuContext& gpu, const pipeline::Image& in, const pipeline::Image& out,
                                typename Stage::Parameters parameters, bool analyse = false) {
    auto stage = std::make_shared<Stage>(gpu, in, out);
    return [&gpu, stage, parameters, analyse] {
        // Stages without an analyse(gpu) member drop this branch at compile time, so one template
        // serves both kinds. For those stages the analyse flag has no effect.
        if constexpr (requires { stage->analyse(gpu); })
            if (analyse) stage->analyse(gpu);
        stage->encode(gpu, parameters);
    };
}

}  // namespace

int main() {
    auto handles = request_gpu();
    if (!handles) {
        std::fprintf(stderr, "no GPU: %s\n", handles.error().message().c_str());
        return 1;
    }
    const GpuContext gpu(handles->adapter, handles->device, handles->queue);
    const RgbaImage8 image = photo();
    auto uploaded = buffer::InputBuffer::from_image(gpu, image);
    if (!uploaded) return 1;
    const pipeline::Image input = std::make_shared<buffer::InputBuffer>(std::move(*uploaded));
    // The output has the input's size, so both are cut into the same tiles and the copy pass can
    // pair them by index.
    const pipeline::Image output =
        std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(gpu, kWidth, kHeight));
    // Waits for the upload, so that it doesn't run into the first row's warm-up.
    gpu.device.poll(true);

    struct Row {
        std::string name;
        std::function<void()> step;
    };
    std::vector<Row> rows;
    // This row must stay first: the loop below takes the first time it measures as the unit for
    // the ratio column.
    rows.push_back({"copy pass", [&] {
                        auto encoder = gpu.device.create_command_encoder("copy");
                        for (std::size_t t = 0; t < input->tiles.size(); ++t) {
                            const auto& src = input->tiles[t].texture;
                            encoder.copy_texture_to_texture({src, 0, {}}, {output->tiles[t].texture, 0, {}},
                                                            {src.width(), src.height(), 1});
                        }
                        gpu.queue.submit(encoder.finish());
                    }});
    rows.push_back({"input transform (8-bit)", [&] { (void)buffer::InputBuffer::from_image(gpu, image); }});
    rows.push_back({"develop (defaults)", stage_run<develop::Develop>(gpu, input, output, {})});
    vantrel_core::edit::DevelopParameters typical;
    typical.exposure = 0.3f;
    typical.contrast = 1.1f;
    typical.clarity = 0.3f;
    typical.dehaze = 0.2f;
    typical.vibrance = 0.2f;
    // The last argument makes each run repeat the stage's analysis of the input before encoding,
    // so this row pays for both. The row with defaults above only encodes.
    rows.push_back({"develop (clarity, dehaze)", stage_run<develop::Develop>(gpu, input, output, typical, true)});
    rows.push_back({"noise reduction", stage_run<ops::noise::NoiseReduction>(gpu, input, output, {0.4f, 0.5f, 0.3f, 0.5f})});
    rows.push_back({"noise reduction (RAW default)",
                    stage_run<ops::noise::NoiseReduction>(gpu, input, output, {0.0f, 0.5f, 0.25f, 0.5f})});
    ops::lens::LensParameters lens;
    lens.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {0.5f, {1.002f, 1.0f, 0.998f}, 0.9f}, {1.0f, {1.01f, 1.006f, 1.003f}, 0.7f}};
    lens.perspective = {0.03f, 0.0f};
    // The aspect ratio passed to the fit is 6000 / 4000 = 1.5 and has to follow the image size.
    rows.push_back({"lens corrections",
                    stage_run<ops::lens::LensCorrection>(gpu, input, output, ops::lens::fit_radial_profile(lens, 1.5f))});
    rows.push_back({"sharpening", stage_run<ops::sharpen::Sharpen>(gpu, input, output, {0.6f, 1.0f, 0.25f, 0.2f})});
    ops::heal::HealParameters heal;
    // Twenty spots in a line from x = 0.05 to 0.05 + 0.045 × 19 = 0.905. Even ones heal and odd
    // ones clone, so both modes are run ten times.
    for (int i = 0; i < 20; ++i) {
        const float x = 0.05f + 0.045f * static_cast<float>(i);
        heal.spots.push_back({{x, 0.3f}, {x, 0.4f}, 0.01f, 0.5f, 1.0f,
                              i % 2 ? vantrel_core::edit::HealMode::Clone : vantrel_core::edit::HealMode::Heal});
    }
    rows.push_back({"spot removal (20 spots)", stage_run<ops::heal::Heal>(gpu, input, output, heal)});
    rows.push_back({"bloom", stage_run<ops::bloom::Bloom>(gpu, input, output, {0.4f, 0.75f, 0.4f})});
    // Renders from the image that the earlier rows wrote into. The copy pass runs under any STAGES
    // filter, so there is a picture in it by then.
    rows.push_back({"export output (8-bit)", [&] {
                        for (const auto& tile : output->tiles)
                            (void)output::ExportOutput::render(gpu, tile, gpu::TextureFormat::rgba8unorm, OutputSpace::srgb);
                    }});
    for (const auto layout : {raw::SensorLayout::Bayer, raw::SensorLayout::XTrans}) {
        auto prepared = raw::prepare(bench::synthetic_raw_frame(layout, kWidth, kHeight));
        // A layout that can't be prepared loses its row only; the other one is still added.
        if (!prepared) {
            std::fprintf(stderr, "RAW preparation failed: %s\n", prepared.error().message().c_str());
            continue;
        }
        // The step outlives this loop body and std::function copies it, so the prepared frame is
        // shared with it instead of being moved in.
        auto kept = std::make_shared<raw::PreparedRaw>(std::move(*prepared));
        rows.push_back({layout == raw::SensorLayout::Bayer ? "RAW development (Bayer)" : "RAW development (X-Trans)",
                        [&gpu, kept] { (void)raw::RawDevelop::run_all(gpu, *kept); }});
    }

    fmt::print("{:<28} {:>10} {:>9}\n", fmt::format("stage at {} × {}", kWidth, kHeight), "ms", "× copy");
    const char* only = std::getenv("STAGES");
    double copy = 0;
    for (const auto& row : rows) {
        // While copy is still 0 the filter is ignored, so the copy pass is measured whatever
        // STAGES says and the ratios have their unit.
        if (copy != 0 && only && row.name.find(only) == std::string::npos) continue;
        const double ms = best_ms(gpu, row.step);
        if (copy == 0) copy = ms;
        // X-Trans development has a goal of its own: at most 30 copy passes.
        const bool xtrans = row.name == "RAW development (X-Trans)";
        fmt::print("{:<28} {:>10.1f} {:>9.1f}{}\n", row.name, ms, ms / copy,
                   xtrans ? fmt::format("   (goal <= 30: {})", ms <= 30 * copy ? "met" : "not met") : "");
        // Shows each row as soon as it is measured, also when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    return 0;
}
