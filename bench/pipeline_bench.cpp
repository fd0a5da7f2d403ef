// The develop stage of a photo's pipeline after one parameter change: a full-resolution 24 MP
// render (6000 × 4000, 2048-pixel tiles) and a 2 MP render the size of a preview (one tile).
// Each iteration changes the exposure, renders and waits for the GPU; the analyses don't re-run.
// Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 on a machine without a GPU.
#include <benchmark/benchmark.h>
#include <tbb/parallel_for.h>

#include <cstdio>
#include <map>
#include <memory>

#include "records/edit/develop_parameters.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/pipeline/registry.hpp"

namespace {

using namespace irisel;

GpuContext& context() {
    static GpuContext* c = [] {
        auto handles = request_gpu();
        if (!handles) {
            std::fprintf(stderr, "%s\n", handles.error().message().c_str());
            std::exit(1);
        }
        return new GpuContext(handles->adapter, handles->device, handles->queue);
    }();
    return *c;
}

RgbaImage8 photo(std::uint32_t w, std::uint32_t h) {
    RgbaImage8 image(w, h);
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            auto* p = &image.samples[(std::size_t{y} * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 255);
            p[3] = 255;
        }
    });
    return image;
}

// A typical edit: tone, a curve, colour, clarity, dehaze and a vignette.
vantrel_core::edit::DevelopParameters typical_edit() {
    vantrel_core::edit::DevelopParameters p;
    p.temperature = 8.0f;
    p.contrast = 1.1f;
    p.highlights = -0.3f;
    p.shadows = 0.25f;
    p.tone_curve.master.points = {{0, 0}, {0.3f, 0.27f}, {0.7f, 0.75f}, {1, 1}};
    p.vibrance = 0.2f;
    p.clarity = 0.3f;
    p.dehaze = 0.15f;
    p.vignette_amount = -0.3f;
    return p;
}

pipeline::Pipeline& pipeline_of(std::uint32_t w, std::uint32_t h) {
    static std::map<std::uint64_t, std::unique_ptr<pipeline::Pipeline>> pipelines;
    auto& slot = pipelines[(std::uint64_t{w} << 32) | h];
    if (!slot) {
        auto made = pipeline::Pipeline::from_image(context(), photo(w, h));
        if (!made) std::exit(1);
        slot = std::make_unique<pipeline::Pipeline>(std::move(*made));
        slot->add_modifier(pipeline::stages::develop());
        slot->set_parameters(typical_edit());
        slot->render(false);
        context().device.poll(true);
    }
    return *slot;
}

void render_after_change(benchmark::State& state, std::uint32_t w, std::uint32_t h) {
    auto& p = pipeline_of(w, h);
    auto edit = typical_edit();
    int step = 0;
    for (auto _ : state) {
        edit.exposure = (++step % 2) ? 0.25f : 0.0f;
        p.set_parameters(edit);
        benchmark::DoNotOptimize(p.render(false));
        context().device.poll(true);
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(w) * h * state.iterations() / 1e6,
                                                 benchmark::Counter::kIsRate);
}

void BM_Develop24Mp(benchmark::State& state) { render_after_change(state, 6000, 4000); }
void BM_Develop2MpPreview(benchmark::State& state) { render_after_change(state, 1732, 1155); }

BENCHMARK(BM_Develop24Mp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(5);
BENCHMARK(BM_Develop2MpPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
