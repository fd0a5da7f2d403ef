// Unpack throughput of 12- and 14-bit packed samples for a 24 MP frame (6000 x 4000), beside a
// plain memcpy of the same number of bytes in the same run. Throughput counts input bytes.
#include "brisco/decompressors/decompress.hpp"
#include "brisco/decompressors/packed.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t W = 6000, H = 4000;

std::uint64_t packed_bytes(std::uint32_t bits) { return W * H * bits / 8; }

const std::vector<std::uint8_t>& input(std::uint32_t bits) {
    static std::vector<std::uint8_t> data[2];
    auto& d = data[bits == 14];
    if (d.empty()) {
        d.resize(packed_bytes(bits));
        std::mt19937 rng(1);
        for (auto& b : d) b = static_cast<std::uint8_t>(rng());
    }
    return d;
}

void BM_Memcpy(benchmark::State& state) {
    const auto bits = static_cast<std::uint32_t>(state.range(0));
    const auto& in = input(bits);
    std::vector<std::uint8_t> out(in.size(), 1);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}

// Row-parallel unpacking as a TIFF strip image is decoded: the unpacker's row form per row.
void BM_UnpackRows(benchmark::State& state) {
    const auto bits = static_cast<std::uint32_t>(state.range(0));
    const brisco::ByteView in(input(bits));
    const brisco::packed::PackedScheme scheme{bits, brisco::Endian::Big};
    for (auto _ : state) {
        auto out = brisco::decode_rows_parallel<std::uint16_t>(
            W, H, false, [&](std::uint64_t y, std::span<std::uint16_t> row) {
                return brisco::packed::unpack_row(scheme, row, in, y, W);
            });
        if (!out) state.SkipWithError(out.error().message().c_str());
        benchmark::DoNotOptimize(out->data.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(packed_bytes(bits)));
}

// The driver alone: allocation of the zeroed frame and one empty body call per row, so that
// the unpackers' share of the figures above can be told apart.
void BM_DriverOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto out = brisco::decode_rows_parallel<std::uint16_t>(W, H, false, [](std::uint64_t, std::span<std::uint16_t> row) {
            row[0] = 1;
        });
        benchmark::DoNotOptimize(out->data.data());
    }
}

// One thread, strip form into a buffer allocated once: the per-core speed of the unpacker.
void BM_UnpackStripOneThread(benchmark::State& state) {
    const auto bits = static_cast<std::uint32_t>(state.range(0));
    const brisco::ByteView in(input(bits));
    std::vector<std::uint16_t> out(W * H);
    for (auto _ : state) {
        auto r = brisco::packed::unpack_strip({bits, brisco::Endian::Big}, out, in, W);
        if (!r) state.SkipWithError(r.error().c_str());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(packed_bytes(bits)));
}

// The makers' bit-stream members of the same widths.
void BM_Decompress12le(benchmark::State& state) {
    const brisco::ByteView in(input(12));
    for (auto _ : state) {
        auto out = brisco::decompress_12le(in, W, H, false);
        benchmark::DoNotOptimize(out->data.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(packed_bytes(12)));
}

void BM_Decompress14lePadded(benchmark::State& state) {
    const brisco::ByteView in(input(14));
    for (auto _ : state) {
        auto out = brisco::decompress_14le_padded(in, W, H, W * 14 / 8, false);
        benchmark::DoNotOptimize(out->data.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(packed_bytes(14)));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnpackRows)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriverOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnpackStripOneThread)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decompress12le)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decompress14lePadded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
