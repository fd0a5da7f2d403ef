// The plug-in's cost per process: a small C program (brisco_load_probe) loads the plug-in and
// decodes one file through the C functions, started afresh for every run. Files: a 2 MP
// lossless-JPEG DNG of a known camera (1888 × 1182, 14-bit) and a 6 KB camera TIFF the plug-in
// refuses (its cost is all fixed cost). When LibRaw's `unprocessed_raw` is on PATH it decodes the
// same DNG in the same run and the ratio is printed.
//   build/default/bench/brisco_process_bench [runs]     # VANTREL_BRISCO_LIB picks another plug-in
#include "fixtures/dng_builder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <fcntl.h>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A smooth scene with sensor-like noise, as a camera's DNG converter would store it.
void write_dng(const fs::path& path) {
    constexpr std::uint32_t w = 1888, h = 1182;
    std::mt19937 rng(11);
    std::vector<std::uint16_t> samples(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            samples[std::size_t(y) * w + x] =
                std::uint16_t(std::min<std::uint32_t>(16383, 800 + (x * 5 + y * 3) % 9000 + (x % 2 + y % 2) * 400 + rng() % 64));
    fixtures::DngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = 14;
    spec.data = fixtures::DngData::LosslessJpeg;
    spec.tile_width = spec.tile_height = 256;
    spec.samples = std::move(samples);
    spec.white_level = fixtures::Field::short_({16383});
    spec.make = "NIKON CORPORATION";
    spec.model = "NIKON D850";
    write(path, fixtures::build_dng(spec));
}

// A camera TIFF of a model no database knows: refused after detection.
void write_refused(const fs::path& path) {
    fixtures::Dir dir;
    dir.add(271, fixtures::Field::ascii("NIKON CORPORATION"))
        .add(272, fixtures::Field::ascii("NIKON Z 99"))
        .add(256, fixtures::Field::long_({64}))
        .add(257, fixtures::Field::long_({48}))
        .add(258, fixtures::Field::short_({16}))
        .strips({std::vector<std::uint8_t>(6000, 0x40)});
    fixtures::TiffFile file;
    file.chain.push_back(std::move(dir));
    write(path, file.build().bytes);
}

std::optional<std::string> on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    const std::string dirs(path);
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const auto candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Wall time of one run of the program in ms, its exit status beside it; stdout and stderr are
// thrown away so that a chatty program pays no terminal.
std::pair<double, int> run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return {ms, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Median wall time over the runs; nothing when a run ends with another status than expected.
std::optional<double> median_ms(const std::vector<std::string>& args, int expected_status, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto [ms, status] = run(args);
        if (status != expected_status) return std::nullopt;
        t.push_back(ms);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::string shown(std::optional<double> ms) {
    if (!ms) return "failed";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", *ms);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string probe = (here / "brisco_load_probe").string();
    const char* chosen = std::getenv("VANTREL_BRISCO_LIB");
    const std::string plugin = chosen && *chosen ? chosen : BRISCO_SO;
    const fs::path work = fs::temp_directory_path() / ("vantrel_brisco_process_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const auto dng = (work / "two_mp.dng").string();
    const auto refused = (work / "unknown.nef").string();
    write_dng(dng);
    write_refused(refused);

    std::printf("%s: median of %d fresh processes each\n", plugin.c_str(), runs);
    const auto decode = median_ms({probe, plugin, dng}, 0, runs);
    const auto refuse = median_ms({probe, plugin, refused}, 2, runs);
    const auto empty = median_ms({probe, plugin, (work / "missing.dng").string()}, 2, runs);
    std::printf("%-44s %s\n", "vantrel_brisco: 2 MP DNG (1888 x 1182) decoded", shown(decode).c_str());
    std::printf("%-44s %s\n", "vantrel_brisco: 6 KB unknown camera refused", shown(refuse).c_str());
    std::printf("%-44s %s\n", "vantrel_brisco: missing file (load only)", shown(empty).c_str());
    if (const auto peer = on_path("unprocessed_raw")) {
        const auto theirs = median_ms({*peer, dng}, 0, runs);
        std::printf("%-44s %s\n", "unprocessed_raw: 2 MP DNG", shown(theirs).c_str());
        if (decode && theirs)
            std::printf("ratio vantrel_brisco / unprocessed_raw: %.2f (goal <= 0.5: %s)\n", *decode / *theirs,
                        *decode <= 0.5 * *theirs ? "met" : "not met");
        fs::remove(dng + ".pgm");
    } else {
        std::printf("unprocessed_raw is not installed: no comparison\n");
    }
    fs::remove_all(work);
    return decode && refuse ? 0 : 1;
}
