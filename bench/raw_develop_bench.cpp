// RAW development of a synthetic 24 MP frame (6000 × 4000), Bayer and X-Trans: the CPU
// preparation, and the GPU development of every block until the GPU is done.
// Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 on a machine without a GPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/context.hpp"
#include "engine/raw/develop/raw_develop.hpp"
#include "synthetic_raw.hpp"

namespace {

using namespace irisel;
using namespace irisel::raw;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;

const GpuContext& gpu() {
    // Built by the first call and reused by later ones, so one device serves both sensor layouts.
    // BM_prepare doesn't come here and needs no GPU. When no device can be had, the whole process
    // ends with status 1.
    static std::unique_ptr<GpuContext> context = [] {
        auto handles = request_gpu();
        if (!handles) {
            std::fprintf(stderr, "no GPU: %s\n", handles.error().message().c_str());
            std::exit(1);
        }
        return std::make_unique<GpuContext>(handles->adapter, handles->device, handles->queue);
    }();
    return *context;
}

RawInput frame(SensorLayout layout) { return bench::synthetic_raw_frame(layout, kWidth, kHeight); }

void BM_prepare(benchmark::State& state, SensorLayout layout) {
    // The frame is synthesised once, ahead of the loop, so an iteration holds prepare() alone.
    const RawInput in = frame(layout);
    for (auto _ : state) benchmark::DoNotOptimize(prepare(in));
}

void BM_develop(benchmark::State& state, SensorLayout layout) {
    const auto prepared = prepare(frame(layout));
    if (!prepared) {
        // The timing loop isn't entered after this: the benchmark is reported with the error and
        // the remaining ones still run.
        state.SkipWithError(prepared.error().message().c_str());
        return;
    }
    for (auto _ : state) {
        auto image = RawDevelop::run_all(gpu(), *prepared);
        // run_all hands work to the GPU, and this blocks until the device has finished it. The
        // iteration therefore includes the execution, and none of it spills into the next one.
        gpu().device.poll(true);
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK_CAPTURE(BM_prepare, bayer, SensorLayout::Bayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_prepare, xtrans, SensorLayout::XTrans)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_develop, bayer, SensorLayout::Bayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_develop, xtrans, SensorLayout::XTrans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
