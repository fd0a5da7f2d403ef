// Time of each local stage (noise reduction, lens corrections, sharpening, spot removal, bloom) on
// a 6000 × 4000 photo in 2048-pixel tiles, with typical settings. Each iteration records, submits
// and waits for one render of the stage. Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 without a GPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/ops/bloom/bloom.hpp"
#include "engine/ops/heal/heal.hpp"
#include "engine/ops/lens/lens_correction.hpp"
#include "engine/ops/noise/noise_reduction.hpp"
#include "engine/ops/sharpen/sharpen.hpp"

namespace {

using namespace irisel;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;

// What the benchmarks share: one GPU context, one input photo and one output image of the same
// size, which the stages write to in turn.
struct Fixture {
    std::unique_ptr<GpuContext> context;
    pipeline::Image input;
    pipeline::Image output;
};

// Built on the first call and kept until the process ends; it is never deleted. Without a GPU or
// an input buffer the process exits with 1.
Fixture& fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture;
        auto handles = request_gpu();
        if (!handles) {
            std::fprintf(stderr, "%s\n", handles.error().message().c_str());
            std::exit(1);
        }
        f->context = std::make_unique<GpuContext>(handles->adapter, handles->device, handles->queue);
        RgbaImage8 photo(kWidth, kHeight);
        // A repeatable pattern with values from 0 to 250. 24000 is one row of samples (6000 pixels
        // × 4), so each row adds another 13: the first sample of row 0 is 0, that of row 1 is
        // (168000 + 13) % 251 = 94.
        for (std::size_t i = 0; i < photo.samples.size(); ++i)
            photo.samples[i] = static_cast<std::uint8_t>((i * 7 + (i / 24000) * 13) % 251);
        auto input = buffer::InputBuffer::from_image(*f->context, photo);
        if (!input) std::exit(1);
        f->input = std::make_shared<buffer::InputBuffer>(std::move(*input));
        f->output = std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(*f->context, kWidth, kHeight));
        // Finishes the set-up work on the GPU here, so that it can't run into the first
        // measurement.
        f->context->device.poll(true);
        return f;
    }();
    return *f;
}

// Stage needs a Parameters type, a constructor taking context, input and output, and encode(). The
// fixture, the construction and one warm-up render come before the loop, so they are not timed.
template <class Stage>
void run_stage(benchmark::State& state, const typename Stage::Parameters& parameters) {
    auto& f = fixture();
    Stage stage(*f.context, f.input, f.output);
    stage.encode(*f.context, parameters);  // warm up
    f.context->device.poll(true);
    for (auto _ : state) {
        stage.encode(*f.context, parameters);
        // Blocks until the render is done, so an iteration covers the GPU's work and renders don't
        // pile up.
        f.context->device.poll(true);
    }
}

void noise_reduction(benchmark::State& state) {
    run_stage<ops::noise::NoiseReduction>(state, {0.4f, 0.5f, 0.3f, 0.5f});
}

void lens_corrections(benchmark::State& state) {
    ops::lens::LensParameters p;
    p.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {0.5f, {1.002f, 1.0f, 0.998f}, 0.9f}, {1.0f, {1.01f, 1.006f, 1.003f}, 0.7f}};
    p.perspective = {0.03f, 0.0f};
    // The profile is fitted once, before run_stage, and is not part of the time.
    run_stage<ops::lens::LensCorrection>(state, ops::lens::fit_radial_profile(p, 1.5f));
}

void sharpen(benchmark::State& state) { run_stage<ops::sharpen::Sharpen>(state, {0.6f, 1.0f, 0.25f, 0.2f}); }

void spot_removal(benchmark::State& state) {
    ops::heal::HealParameters p;
    // Twenty spots in a row, x from 0.05 to 0.905, the even ones Heal and the odd ones Clone, ten
    // of each.
    for (int i = 0; i < 20; ++i) {
        const float x = 0.05f + 0.045f * static_cast<float>(i);
        p.spots.push_back({{x, 0.3f}, {x, 0.4f}, 0.01f, 0.5f, 1.0f,
                           i % 2 ? vantrel_core::edit::HealMode::Clone : vantrel_core::edit::HealMode::Heal});
    }
    run_stage<ops::heal::Heal>(state, p);
}

void bloom(benchmark::State& state) { run_stage<ops::bloom::Bloom>(state, {0.4f, 0.75f, 0.4f}); }

BENCHMARK(noise_reduction)->Unit(benchmark::kMillisecond);
BENCHMARK(lens_corrections)->Unit(benchmark::kMillisecond);
BENCHMARK(sharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(spot_removal)->Unit(benchmark::kMillisecond);
BENCHMARK(bloom)->Unit(benchmark::kMillisecond);

}  // namespace

// The library's main takes --benchmark_filter, so one stage can be timed alone; whichever runs
// first builds the fixture.
BENCHMARK_MAIN();
