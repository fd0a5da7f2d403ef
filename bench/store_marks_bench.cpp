// The store's write path at a photographer's scale: a rating set on a selection of 1,000 and of
// 10,000 photos (their keys hashed already, as after thumbnails), from the request to the
// catalog's commit; and the next open's replay of the journal those marks left.
#include "store/catalog/catalog.hpp"
#include "store/catalog/marks.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vantrel_store;

struct Folder {
    explicit Folder(int photos) {
        char name[] = "/tmp/vantrel-marks-bench-XXXXXX";
        root = ::mkdtemp(name);
        for (int p = 0; p < photos; ++p) {
            paths.push_back((root / "photos" / fmt::format("p{:05}.jpg", p)).string());
            fs::create_directories(root / "photos");
            std::ofstream(paths.back(), std::ios::binary) << fmt::format("pixels of photo {}", p);
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::vector<std::string> paths;
};

catalog::Marks rating(int stars) {
    catalog::Marks marks;
    marks.rating = static_cast<std::uint8_t>(stars);
    return marks;
}

void MarksOnASelection(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    auto store = thread::start(folder.root / "config", false, {});
    // Keyed once, as the thumbnails' loads key them.
    for (const auto& path : folder.paths) (void)load_edit(*store, path);
    int stars = 0;
    for (auto _ : state) {
        save_marks(*store, folder.paths, rating(++stars % 5 + 1));
        if (!flush(*store, 600)) state.SkipWithError("the marks weren't stored");
    }
    state.counters["photos"] = static_cast<double>(folder.paths.size());
}
BENCHMARK(MarksOnASelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Two ratings on every photo leave two journal lines a photo; an open replays them into a
// catalog that lacks them, and makes each photo a history of its two steps.
void OpenAfterMarks(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    const auto kept = folder.root / "journal.kept";
    {
        auto store = thread::start(folder.root / "config", false, {});
        save_marks(*store, folder.paths, rating(5));
        save_marks(*store, folder.paths, rating(3));
        if (!flush(*store, 600)) state.SkipWithError("the marks weren't stored");
        fs::copy_file(folder.root / "config" / "Catalog" / "edits.journal", kept);
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto catalog_folder = folder.root / fmt::format("open-{}", run++);
        fs::create_directories(catalog_folder);
        fs::copy_file(kept, catalog_folder / "edits.journal");
        state.ResumeTiming();
        auto opened = catalog::Catalog::open(catalog_folder);
        if (!opened) state.SkipWithError(opened.error().full().c_str());
    }
}
BENCHMARK(OpenAfterMarks)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
