// The rescue file kept at quit: written to the first place that takes it, read back line by
// line, and never taken from a file that isn't this user's, this catalog's, or whole.
#include "catalog_helpers.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/waiting.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vantrel_store::catalog;

namespace {

rescue_file::Entry entry(std::string fingerprint, std::int64_t at, bool blind = false) {
    return {store_test::record(std::move(fingerprint), at, R"({"rating":2})"), std::string(R"({"history":1})"), at, blind};
}

}  // namespace

TEST(RescueFile, KeptAndReadBackByTheCatalogItBelongsTo) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", dir / "data", dir / "tmp"};
    fs::create_directories(dir / "tmp");
    const std::vector<rescue_file::Entry> entries{entry("a", 1), entry("b", 2, true)};
    const auto kept = rescue_file::keep(entries, places);
    EXPECT_EQ(kept.entries, 2u);
    EXPECT_EQ(kept.lost, 0u);
    const auto found = rescue_file::find(places);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].parent_path(), dir / "data");
    const auto read = rescue_file::read(found[0], dir / "Catalog").value();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].record, entries[0].record);
    EXPECT_EQ(read[0].history, entries[0].history);
    EXPECT_TRUE(read[1].blind);
    // Another catalog finds nothing of it, under its name or in its lines.
    const rescue_file::Places other{dir / "Other", dir / "data", dir / "tmp"};
    EXPECT_TRUE(rescue_file::find(other).empty());
    EXPECT_TRUE(rescue_file::read(found[0], dir / "Other").value().empty());
}

TEST(RescueFile, DamagedLinesAreSkippedAndForeignFilesRefused) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
    fs::create_directories(dir / "tmp");
    ASSERT_EQ(rescue_file::keep({entry("a", 1), entry("b", 2), entry("c", 3)}, places).entries, 3u);
    const auto file = rescue_file::find(places).at(0);
    EXPECT_EQ(file.parent_path(), dir / "tmp");
    // A flipped byte in the second line, and a torn last line.
    auto bytes = store_test::read_bytes(file);
    const auto second = bytes.find('\n') + 20;
    bytes[second] = bytes[second] == 'x' ? 'y' : 'x';
    bytes.resize(bytes.size() - 10);
    store_test::write_bytes(file, bytes);
    const auto read = rescue_file::read(file, dir / "Catalog").value();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].record.fingerprint, "a");
    // The temporary folder is everyone's: a link, or a file of another user, isn't taken.
    const auto link = dir / "tmp" / (file.filename().string() + ".link.vrledits");
    fs::create_symlink(file, link);
    EXPECT_FALSE(rescue_file::read(link, dir / "Catalog"));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(rescue_file::read(file, dir / "Catalog"));
    }
}

TEST(RescueFile, NothingTakesThemWhenNoPlaceCan) {
    store_test::TempFolder dir;
    store_test::write_bytes(dir / "a-file", "not a folder");
    const rescue_file::Places nowhere{dir / "Catalog", dir / "a-file" / "data", dir / "a-file" / "tmp"};
    auto e = entry("a", 1);
    e.record.path = (dir / "a-file" / "photo.jpg").string();
    const auto kept = rescue_file::keep({e}, nowhere);
    EXPECT_EQ(kept.entries, 0u);
    EXPECT_EQ(kept.lost, 1u);
}

// What a quit couldn't keep is noted for the next start: in full where a few bytes fit, in the
// note's name alone where only an empty file does; read once, by its own catalog only.
TEST(RescueFile, NotesOfWhatAQuitLostAreReadOnce) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", dir / "data", dir / "tmp"};
    fs::create_directories(dir / "tmp");
    rescue_file::Kept kept;
    kept.lost = 2;
    kept.lost_names = {"a.jpg", "b.jpg"};
    kept.histories_lost = 1;
    ASSERT_TRUE(rescue_file::note(kept, places));
    const rescue_file::Places other{dir / "Other", dir / "data", dir / "tmp"};
    EXPECT_TRUE(rescue_file::take_notes(other).empty());
    auto notes = rescue_file::take_notes(places);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lost, 2u);
    EXPECT_EQ(notes[0].histories_lost, 1u);
    EXPECT_EQ(notes[0].lost_names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(rescue_file::take_notes(places).empty());
    // Nothing lost, nothing noted.
    EXPECT_TRUE(rescue_file::note({}, places));
    EXPECT_TRUE(rescue_file::take_notes(places).empty());

    // Only the name: the counts still come through.
    ASSERT_TRUE(rescue_file::note(kept, places));
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.path().extension() == ".vrlnote") fs::resize_file(entry.path(), 0);
    notes = rescue_file::take_notes(places);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lost, 2u);
    EXPECT_TRUE(notes[0].lost_names.empty());
}

// A rescued history taken in at a start is journaled like any kept one: a log lost after that
// start must not take it.
TEST(RescueFile, ARescuedHistoryTakenInIsJournaled) {
    store_test::TempFolder dir;
    {
        Store store(Catalog::open(dir / "Catalog").value());
        ASSERT_TRUE(apply_rescued(store, entry("a", 5)));
    }
    const auto replay = replay_history_journal(dir / "Catalog" / history_journal_name);
    ASSERT_EQ(replay.histories.size(), 1u);
    EXPECT_EQ(replay.histories[0].fingerprint, "a");
    EXPECT_EQ(replay.histories[0].data, R"({"history":1})");
}
