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

namespace {

using namespace irisel;
using namespace irisel::raw;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;

const GpuContext& gpu() {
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

// A smooth picture with fine texture and a few clipped highlights.
RawInput frame(SensorLayout layout) {
    RawInput in;
    in.layout = layout;
    in.width = kWidth;
    in.height = kHeight;
    in.crop = {0, 0, kWidth, kHeight};
    in.valid_area = in.crop;
    in.black = {512, 512, 512};
    in.white = 16383;
    in.wb = {2.0f, 1.0f, 1.5f};
    in.color_matrix = {{{3.2404542f, -1.5371385f, -0.4985314f},
                        {-0.9692660f, 1.8760108f, 0.0415560f},
                        {0.0556434f, -0.2040259f, 1.0572252f}}};
    if (layout == SensorLayout::XTrans) {
        in.cfa = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                  1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    } else {
        in.cfa = {0, 1, 1, 2};
    }
    in.samples.resize(std::size_t{kWidth} * kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const int c = in.color_at(x, y);
            float level = 0.3f + 0.2f * std::sin(x * 0.003f) * std::cos(y * 0.004f) + ((x * 7 + y * 13) % 17) * 0.004f;
            if ((x / 300 + y / 300) % 9 == 0) level *= 4.0f;
            const float raw = 512.0f + level / in.wb[c] * (16383.0f - 512.0f);
            in.samples[std::size_t{y} * kWidth + x] = static_cast<std::uint16_t>(std::min(raw, 16383.0f));
        }
    return in;
}

void BM_prepare(benchmark::State& state, SensorLayout layout) {
    const RawInput in = frame(layout);
    for (auto _ : state) benchmark::DoNotOptimize(prepare(in));
}

void BM_develop(benchmark::State& state, SensorLayout layout) {
    const auto prepared = prepare(frame(layout));
    if (!prepared) {
        state.SkipWithError(prepared.error().message().c_str());
        return;
    }
    for (auto _ : state) {
        auto image = RawDevelop::run_all(gpu(), *prepared);
        gpu().device.poll(true);
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK_CAPTURE(BM_prepare, bayer, SensorLayout::Bayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_prepare, xtrans, SensorLayout::XTrans)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_develop, bayer, SensorLayout::Bayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_develop, xtrans, SensorLayout::XTrans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
