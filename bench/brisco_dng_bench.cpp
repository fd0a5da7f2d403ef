// Decode time of a 24 MP synthetic DNG (6000 x 4000, 14-bit, RGGB) through the plug-in's C
// interface, once with uncompressed strips and once with lossless-JPEG tiles of 256 x 256; and
// of a flat one in JPEG XL tiles, whose few bytes are decoded once before its image is allocated. When
// `dcraw_emu` is installed it decodes the same files in the same run and the ratio is printed.
#include "abi/vantrel_brisco.h"
#include "fixtures/dng_builder.hpp"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

// posix_spawnp takes the environment as an argument, and passing this one gives the child the same
// variables as the bench.
extern char** environ;

namespace {

constexpr std::uint32_t W = 6000, H = 4000;

// A smooth scene with sensor-like noise.
std::vector<std::uint16_t> scene() {
    // The seed is fixed and the loops draw in row order, so every run produces the same pixels and
    // timings stay comparable.
    std::mt19937 rng(7);
    std::vector<std::uint16_t> v(std::size_t(W) * H);
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            // The ramp drops back to 0 wherever x * 3 + y * 2 reaches a multiple of 6000, as at x
            // = 2000, y = 0. The last term adds 300 to alternate 2 x 2 blocks: 0 at (0, 0), 300 at
            // (2, 0). The highest base is 1024 + 5999 + 300 = 7323, and noise adds at most 47, so
            // all samples fit 14 bits.
            const std::uint32_t base = 1024 + ((x * 3 + y * 2) % 6000) + ((x / 2 + y / 2) % 2) * 300;
            v[std::size_t(y) * W + x] = std::uint16_t(std::min<std::uint32_t>(16383, base + rng() % 48));
        }
    return v;
}

// The noisy scene is built on the first call and shared by the later ones. A flat file takes only
// its size from it and sets each sample to 2048.
std::string write_file(fixtures::DngData data, const char* name, bool flat = false) {
    static const std::vector<std::uint16_t> samples = scene();
    fixtures::DngSpec spec;
    spec.width = W;
    spec.height = H;
    spec.bits = data == fixtures::DngData::JpegXl ? 16 : 14;  // the JPEG XL decoder takes 8 or 16 bits
    spec.data = data;
    spec.rows_per_strip = 256;
    spec.tile_width = spec.tile_height = 256;
    spec.samples = flat ? std::vector<std::uint16_t>(samples.size(), 2048) : samples;
    spec.white_level = fixtures::Field::short_({16383});
    const auto bytes = fixtures::build_dng(spec);
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The static runs write_file on the first call only. Later callers, including the comparison and
// the clean-up in main, get the same path without writing again.
const std::string& uncompressed() {
    static const std::string p = write_file(fixtures::DngData::Strips, "vantrel_bench_24mp_strips.dng");
    return p;
}
const std::string& lossless_tiles() {
    static const std::string p = write_file(fixtures::DngData::LosslessJpeg, "vantrel_bench_24mp_ljpeg.dng");
    return p;
}
const std::string& flat_jpegxl_tiles() {
    static const std::string p = write_file(fixtures::DngData::JpegXl, "vantrel_bench_24mp_flat_jxl.dng", true);
    return p;
}

// The path goes over as a pointer and a length, with no terminator counted. Status 0 means
// success, and only then are the samples handed back to the plug-in to free, so the timed work
// includes the release.
bool decode_once(const std::string& path) {
    RawDecodeOutput out{};
    RawErrorOutput err{};
    if (vantrel_brisco_decode(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, &err) != 0) return false;
    vantrel_brisco_free(out.samples, out.sample_count * 2, 0);
    return true;
}

void Decode(benchmark::State& state, const std::string& (*file)()) {
    // Asking for the file before the loop keeps building and writing it out of the measured time.
    const std::string& path = file();
    for (auto _ : state)
        if (!decode_once(path)) state.SkipWithError("decode failed");
    // kIsRate divides the total by the elapsed time. One iteration counts 24 MP, so 100 ms per
    // decode shows as 240 MP/s.
    state.counters["MP/s"] =
        benchmark::Counter(double(W) * H * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void DngUncompressed24MP(benchmark::State& state) { Decode(state, uncompressed); }
void DngLosslessJpegTiles24MP(benchmark::State& state) { Decode(state, lossless_tiles); }
void DngFlatJpegXlTiles24MP(benchmark::State& state) { Decode(state, flat_jpegxl_tiles); }

// The installed dcraw_emu, found on PATH.
std::optional<std::string> find_dcraw_emu() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string dirs(path);
    // With no colon left, find gives npos and min turns it into the end of the string. For "/a:/b"
    // the pairs of start and end are 0, 2 and 3, 5; then start is 6 and the loop stops. An empty
    // entry yields a bare relative name, so the current directory is looked at.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / "dcraw_emu";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Median of five wall-clock runs, in milliseconds.
template <class F>
double median_ms(F&& run) {
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        const auto a = std::chrono::steady_clock::now();
        // One failed run ends the series with -1, which no real time can equal; the caller tests
        // for a negative value.
        if (!run()) return -1;
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[2];
}

// dcraw_emu decoding to a 16-bit linear image (no interpolation, written beside the input).
bool run_dcraw_emu(const std::string& exe, const std::string& path) {
    std::vector<std::string> args{exe, "-4", "-D", path};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the child has been spawned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The output goes before the status is checked, so a failed run leaves none behind either.
    // Removing a name that doesn't exist is no error, so both endings can be tried.
    std::filesystem::remove(path + ".pgm");
    std::filesystem::remove(path + ".ppm");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void compare_with_dcraw_emu() {
    const auto exe = find_dcraw_emu();
    if (!exe) {
        std::printf("dcraw_emu is not installed: no comparison\n");
        return;
    }
    for (const auto& [label, path] : {std::pair{"uncompressed", &uncompressed()}, std::pair{"lossless JPEG tiles", &lossless_tiles()}}) {
        const double ours = median_ms([&] { return decode_once(*path); });
        const double theirs = median_ms([&] { return run_dcraw_emu(*exe, *path); });
        if (ours < 0 || theirs < 0) {
            std::printf("%s: a decode failed, no comparison\n", label);
            continue;
        }
        // A ratio above 1 means the plug-in is faster: 100 ms against 250 ms prints 2.50.
        std::printf("%s: vantrel_brisco %.1f ms, dcraw_emu %.1f ms, ratio dcraw_emu / vantrel_brisco %.2f\n", label,
                    ours, theirs, theirs / ours);
    }
}

}  // namespace

BENCHMARK(DngUncompressed24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DngLosslessJpegTiles24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DngFlatJpegXlTiles24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The comparison reads the same two files, so it has to come before their removal.
    compare_with_dcraw_emu();
    std::filesystem::remove(uncompressed());
    std::filesystem::remove(lossless_tiles());
    return 0;
}
