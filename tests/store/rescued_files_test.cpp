// Rescue files of earlier quits taken in at one start: the start's note names each file that
// held what is saved now, also one whose changes another file gave first (the copy a kill left
// beside the quit's own file holds the same ratings).
#include "shown_ui.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/fingerprint.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
namespace rescue_file = catalog::rescue_file;

namespace rescued_files {

// Each case writes two rescue files through rescue_file::keep, as two quits would, then starts the
// store thread on the same catalog folder and reads what it told the window. The start has to
// count photos rather than entries, name both files in the order they were written, and leave
// neither behind.
TEST(RescuedFiles, TheNoteNamesEveryFileTakenIn) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<int, std::uint8_t>>> files;  // photo, rating
        const char* counted;
    };
    // In the last case photo 1 is in both files, with rating 2 stamped 12 and then rating 4
    // stamped 13: three entries, but still 2 photos in the note.
    const Case cases[] = {
        {"two files of other photos", {{{0, 2}}, {{1, 2}}}, "The ratings or flags of 2 photos"},
        {"two files of the same ratings", {{{0, 2}, {1, 2}}, {{0, 2}, {1, 2}}}, "The ratings or flags of 2 photos"},
        {"a later file rates one again", {{{0, 2}, {1, 2}}, {{1, 4}}}, "The ratings or flags of 2 photos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store_test::TempFolder dir;
        // Set before places_for and the start, so that both look for rescue files inside this
        // case's own folder.
        const test_support::EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const test_support::EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        fs::create_directories(dir / "photos");
        std::vector<fs::path> photos;
        for (int p = 0; p < 2; ++p) {
            photos.push_back(dir / "photos" / fmt::format("p{}.jpg", p));
            // The contents differ because photos are keyed by fingerprint; equal bytes would make
            // the two count as one.
            store_test::write_bytes(photos.back(), fmt::format("pixels of {}", p));
        }
        const auto places = rescue_file::places_for(dir / "config" / "Catalog");
        std::vector<std::string> files;
        // Runs on across both files, so an entry of the second file is newer than any of the
        // first.
        std::int64_t stamp = 10;
        for (const auto& file : c.files) {
            std::vector<rescue_file::Entry> entries;
            for (const auto& [p, rating] : file) {
                rescue_file::Entry entry;
                entry.record = {fingerprint::fingerprint_file(photos[p]).value(), photos[p].filename().string(),
                                photos[p].string(), ++stamp, ""};
                // The record's edit stays empty and only marks are filled in, hence "ratings or
                // flags" in the expected note instead of "edits".
                entry.marks.emplace().rating = rating;
                entries.push_back(std::move(entry));
            }
            const auto kept = rescue_file::keep(entries, places);
            ASSERT_EQ(kept.where.size(), 1u);
            files.push_back(kept.where[0]);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a name of its own
        }
        // Declared before the store, so it is destroyed after it: the callbacks from ui() hold a
        // pointer to it.
        store_test::Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(store);
        ASSERT_TRUE(flush(*store, 10));
        const auto said = shown.all();
        EXPECT_NE(said.find(fmt::format("{} that couldn't be saved when VANTReL last quit were kept in {}, {} and are "
                                        "saved in the catalog now.",
                                        c.counted, files[0], files[1])),
                  std::string::npos)
            << said;
        EXPECT_TRUE(rescue_file::find(places).empty());
        (void)thread::flush_at_quit(store);
    }
}

}  // namespace rescued_files
