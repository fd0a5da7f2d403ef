// Decode throughput of a 24 MP lossless-JPEG tiled frame (6000 x 4000, 14-bit, tiles of
// 256 x 256 coded as two components of half width, as DNG writers do), made by the fixture
// encoder. Reports compressed MB/s and megapixels/s; also one tile on one thread.
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/rawsource.hpp"
#include "fixtures/ljpeg_encoder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

constexpr std::uint32_t W = 6000, H = 4000, T = 256;

// A smooth scene with sensor-like noise.
std::uint16_t sample(std::uint32_t x, std::uint32_t y, std::mt19937& rng) {
    const std::uint32_t base = 1024 + ((x * 3 + y * 2) % 6000) + ((x / 2 + y / 2) % 2) * 300;
    return std::uint16_t(std::min<std::uint32_t>(16383, base + rng() % 48));
}

// `bytes` sums the encoded tiles alone, without the TIFF structure around them, so MB/s measures
// compressed image data.
struct Frame {
    brisco::RawSource file;
    brisco::formats::tiff::Ifd ifd;
    std::uint64_t bytes = 0;
};

const Frame& frame() {
    static const Frame f = [] {
        std::mt19937 rng(7);
        // Both divisions round up: 5999 / 256 + 1 = 24 across and 3999 / 256 + 1 = 16 down, so 384
        // tiles. They cover 6144 x 4096, and the samples beyond the frame's edge come from the
        // same formula.
        const std::uint32_t across = (W - 1) / T + 1, down = (H - 1) / T + 1;
        std::vector<std::vector<std::uint8_t>> tiles;
        std::uint64_t total = 0;
        std::vector<std::uint16_t> px(T * T);
        for (std::uint32_t ty = 0; ty < down; ++ty)
            for (std::uint32_t tx = 0; tx < across; ++tx) {
                for (std::uint32_t y = 0; y < T; ++y)
                    for (std::uint32_t x = 0; x < T; ++x) px[y * T + x] = sample(tx * T + x, ty * T + y, rng);
                // Two components of T / 2 = 128 columns make up the 256 samples of a row.
                tiles.push_back(fixtures::encode_ljpeg(px, fixtures::LjpegParams{T / 2, T, 2, 14, 1}));
                total += tiles.back().size();
            }
        fixtures::Dir d;
        // TIFF tags: 256 and 257 are the image's width and height, 277 the samples per pixel, 322
        // and 323 the tile's width and height.
        d.add(256, fixtures::Field::long_({W})).add(257, fixtures::Field::long_({H}));
        d.add(277, fixtures::Field::short_({1})).add(322, fixtures::Field::long_({T})).add(323, fixtures::Field::long_({T}));
        d.tiles(std::move(tiles));
        fixtures::TiffFile file;
        file.chain.push_back(std::move(d));
        Frame out{brisco::RawSource::from_vec(file.build().bytes), {}, total};
        // The directory is parsed from the bytes already held by `out`, so that file and ifd
        // describe the same buffer.
        brisco::Cursor c(out.file.bytes());
        out.ifd = *brisco::formats::tiff::Ifd::parse_root(c, 0, {});
        return out;
    }();
    return f;
}

void report(benchmark::State& state, std::uint64_t bytes, std::uint64_t pixels) {
    // Both totals are per iteration times the iterations run. The counters below use decimal
    // millions, and their rates come from the elapsed time.
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["MP/s"] = benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void TiledFrame24MP(benchmark::State& state) {
    // The frame is encoded on first use, before the timed loop, and both benchmarks share it.
    const Frame& f = frame();
    for (auto _ : state) {
        auto out = brisco::decoders::decode_ifd_tiles(f.ifd, f.file, brisco::decoders::lossless_jpeg_tiles());
        if (!out) state.SkipWithError(out.error().message().c_str());
        benchmark::DoNotOptimize(out->data.data());
    }
    report(state, f.bytes, std::uint64_t(W) * H);
}

void OneTileOneThread(benchmark::State& state) {
    const Frame& f = frame();
    auto slices = f.ifd.tile_data(f.file);
    // Tile 0 lies wholly inside the frame, so its 256 x 256 = 65536 samples are all image pixels.
    const auto tile = (*slices)[0];
    // The buffer is reused by all iterations, so the loop times creating the decompressor and
    // decoding, but not this allocation.
    std::vector<std::uint16_t> out(T * T);
    for (auto _ : state) {
        auto d = brisco::decompressors::LJPEGDecompressor::create(tile);
        auto r = d->decode(out, 0, T, T, T, false);
        if (!r) state.SkipWithError(r.error().message().c_str());
        benchmark::DoNotOptimize(out.data());
    }
    report(state, tile.size(), std::uint64_t(T) * T);
}

}  // namespace

BENCHMARK(TiledFrame24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneTileOneThread)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
