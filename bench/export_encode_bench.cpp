// Encoding a 24 MP export (6000 × 4000): JPEG at quality 95 (4:4:4, with its colour profile) and
// 16-bit TIFF with Deflate strips, beside libjpeg-turbo's own `cjpeg` on the same pixels (read
// from a PPM file, written to /dev/null; skipped when cjpeg isn't installed).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "io/export/icc_profile.hpp"
#include "io/export/jpeg.hpp"
#include "io/export/tiff.hpp"

extern char** environ;

namespace {

using namespace vantrel_io::export_;
using vantrel_core::image::Image;

constexpr std::uint32_t width = 6000, height = 4000;

// Smooth gradients with a little deterministic noise, like a photo's sky and shadows.
std::uint16_t sample(std::uint32_t x, std::uint32_t y, int c) {
    // Unsigned products wrap around, which is well defined. The result depends on x, y and c
    // alone, so rows can be computed in any order and on any thread with the same outcome.
    std::uint32_t h = x * 73856093u ^ y * 19349663u ^ static_cast<std::uint32_t>(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    const std::uint32_t noise = (h >> 24) & 0x3FF;
    // Red grows with x up to 59990, green with y up to 59985, blue with x + y up to 29994. The
    // largest product, 5999 * 60000, is about 360 million and fits 32 bits.
    const std::uint32_t base = c == 0 ? x * 60000 / width : c == 1 ? y * 60000 / height : (x + y) * 30000 / (width + height);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(base + noise, 65535));
}

const Image& image16() {
    static const Image image = [] {
        std::vector<std::uint16_t> s(std::size_t{width} * height * 4);
        // Each task writes only the samples of its own row, so the tasks need no lock.
        tbb::parallel_for(std::uint32_t{0}, height, [&](std::uint32_t y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                auto* p = &s[(std::size_t{y} * width + x) * 4];
                for (int c = 0; c < 3; ++c) p[c] = sample(x, y, c);
                // Alpha is full in every pixel, which makes the image opaque.
                p[3] = 65535;
            }
        });
        return Image::rgba16(width, height, std::move(s));
    }();
    return image;
}

const Image& image8() {
    static const Image image = [] {
        const auto& wide = image16().as<std::uint16_t>();
        std::vector<std::uint8_t> s(wide.size());
        // Adding half the divisor rounds to the nearest value: 32767 gives 127, 32768 gives 128
        // and 65535 gives 255. The largest sum stays far below the 32-bit limit.
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>((wide[i] * 255u + 32767u) / 65535u);
        return Image::rgba8(width, height, std::move(s));
    }();
    return image;
}

void BM_JpegQuality95(benchmark::State& state) {
    // Image and profile are made before the loop, so only the encoding is timed.
    const Image& image = image8();
    const auto icc = icc_profile(ProfileSpace::srgb);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto jpeg = encode_jpeg(image, 95, icc);
        if (!jpeg) state.SkipWithError(jpeg.error().message().c_str());
        // Holds the size from the latest iteration, or 0 after a failure. The MB counter is
        // therefore the size of one file and not a rate.
        bytes = jpeg ? jpeg->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Tiff16(benchmark::State& state) {
    const Image& image = image16();
    const auto icc = icc_profile(ProfileSpace::srgb);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto tiff = encode_tiff(image, 16, icc, {});
        if (!tiff) state.SkipWithError(tiff.error().message().c_str());
        bytes = tiff ? tiff->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

std::string find_cjpeg() {
    // The first executable found wins. An empty result tells main to leave the comparison out.
    for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
        const std::string path = std::string(dir) + "/cjpeg";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// The same 8-bit pixels as a binary PPM, written once.
std::filesystem::path ppm_file() {
    static const std::filesystem::path path = [] {
        // The process id in the name keeps two benches running at once from writing the same file.
        const auto p = std::filesystem::temp_directory_path() / ("vantrel-export-bench-" + std::to_string(::getpid()) + ".ppm");
        std::ofstream out(p, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        const auto& s = image8().as<std::uint8_t>();
        // PPM has no alpha, so the copy steps through the source by 4 and the row by 3; a row is
        // 18000 bytes.
        std::vector<char> row(std::size_t{width} * 3);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<char>(s[(std::size_t{y} * width + x) * 4 + c]);
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        return p;
    }();
    return path;
}

void BM_CjpegQuality95(benchmark::State& state, std::string cjpeg) {
    // The first call writes the PPM, and it happens here so that no iteration pays for it.
    const std::string input = ppm_file().string();
    for (auto _ : state) {
        // The clock covers starting the process, reading the PPM, encoding and exit, whereas the
        // library benchmark starts from pixels in memory.
        const auto start = std::chrono::steady_clock::now();
        const char* argv[] = {cjpeg.c_str(), "-quality", "95", "-sample", "1x1", "-outfile", "/dev/null", input.c_str(), nullptr};
        pid_t pid = 0;
        // The cast only satisfies the signature: posix_spawn doesn't change the argument strings.
        if (posix_spawn(&pid, cjpeg.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cjpeg didn't start");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cjpeg failed");
            break;
        }
        // The time is given in seconds and counts only because the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

BENCHMARK(BM_JpegQuality95)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tiff16)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The search has to precede RunSpecifiedBenchmarks, because the cjpeg benchmark is registered
    // at run time and only when the program exists.
    const std::string cjpeg = find_cjpeg();
    if (cjpeg.empty()) std::fprintf(stderr, "cjpeg isn't installed (package libjpeg-turbo-progs): skipping it\n");
    else benchmark::RegisterBenchmark("BM_CjpegQuality95", BM_CjpegQuality95, cjpeg)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!cjpeg.empty()) std::filesystem::remove(ppm_file());
    return 0;
}
