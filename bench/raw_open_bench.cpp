// Where the CPU time of opening a 24 MP RAW goes, phase by phase: the plug-in's decode, defect
// detection, repair, the highlight ratio grid, block preparation (which builds the grid too), and
// the whole Source::load (decode, detection, repair and preparation, before any GPU work); then
// detection, grid and preparation of a synthetic 24 MP X-Trans frame. Best of RUNS (default 3)
// after one warm-up run; PHASES=<text> times only the rows whose name holds the text (for a profile).
// Usage: raw_open_bench [photo.dng]  (default: the sample scene written as a 6000 × 4000 DNG)
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/best_of.hpp"
#include "bench/synthetic_raw.hpp"
#include "core/photo/source.hpp"
#include "engine/raw/defects.hpp"
#include "engine/raw/develop/prepare.hpp"
#include "engine/raw/highlights/highlights.hpp"
#include "io/raw/raw_engines.hpp"
#include "io/raw/raw_frame.hpp"
#include "tools/sample/sample_dng.hpp"

namespace {

using bench::best_ms;

const char* const phases = std::getenv("PHASES");

// Times `step` as the row `what`, or runs it once untimed when PHASES leaves the row out.
void row(const std::string& what, const std::function<void()>& step) {
    if (phases && what.find(phases) == std::string::npos) {
        step();
        return;
    }
    std::printf("%-44s %9.1f ms\n", what.c_str(), best_ms(step));
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

void sensor_rows(const std::string& name, const irisel::raw::RawInput& input) {
    namespace raw = irisel::raw;
    raw::defects::PixelDefects found;
    row(name + ": defect detection", [&] { found = raw::defects::detect(input); });
    raw::RawInput repaired = input;
    row(name + ": repair", [&] { raw::defects::repair(repaired.samples, found); });
    row(name + ": ratio grid", [&] { (void)raw::highlights::build_ratio_grid(repaired); });
    row(name + ": block preparation (with grid)", [&] {
        if (!raw::prepare(repaired)) fail("preparation failed");
    });
    std::printf("%-44s %9u hot, %u dead\n", (name + ": defects found").c_str(), found.hot, found.dead);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (!std::getenv("VANTREL_BRISCO_LIB")) ::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1);
    fs::path path;
    fs::path scratch;
    if (argc > 1) {
        path = argv[1];
    } else {
        scratch = fs::temp_directory_path() / fmt::format("raw_open_bench_{}", ::getpid());
        fs::create_directories(scratch);
        path = scratch / "sample24.dng";
        const auto bytes = fixtures::build_dng(sample::sample_dng_spec(6000, 4000));
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) fail("cannot write " + path.string());
    }
    std::printf("%s, best of %d\n", path.filename().c_str(), bench::runs());

    using vantrel_core::edit::RawEngine;
    std::optional<vantrel_io::raw::DecodedRaw> decoded;
    row("plug-in decode", [&] {
        auto d = vantrel_io::raw::raw_engines::decode(path, RawEngine::Brisco, std::nullopt);
        if (!d) fail("decode failed: " + d.error().message());
        decoded = std::move(*d);
    });
    irisel::raw::RawInput input = vantrel_io::raw::sensor_input(decoded->frame);
    input.samples = decoded->frame.samples;
    sensor_rows("DNG", input);
    row("Source::load (defects fixed)", [&] {
        if (!vantrel_core::photo::Source::load(path, {.fix_pixel_defects = true})) fail("load failed");
    });

    const auto xtrans = bench::synthetic_raw_frame(irisel::raw::SensorLayout::XTrans, 6000, 4000);
    sensor_rows("X-Trans", xtrans);
    if (!scratch.empty()) fs::remove_all(scratch);
    return 0;
}
