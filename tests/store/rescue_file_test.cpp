// The rescue file kept at quit: written to the first place that takes it, read back line by
// line, and never taken from a file that isn't this user's, this catalog's, or whole.
#include "catalog_helpers.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/waiting.hpp"
#include "store/file_io.hpp"
#include "store/time.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>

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

// What is no file of ours is refused before anything is read: a FIFO is never waited on, a device
// never read, a file too large never taken. Within a file, a line over the cap is counted damaged
// without being held, and so is a line whose edit this version can't read; the rest is taken.
TEST(RescueFile, WhatIsNoFileOfOursIsRefusedUnread) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
    fs::create_directories(dir / "tmp");
    ASSERT_EQ(rescue_file::keep({entry("a", 1)}, places).entries, 1u);
    const auto file = rescue_file::find(places).at(0);
    const auto line = store_test::read_bytes(file);
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> refused{
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"too large to be ours",
         [&](const fs::path& p) {
             store_test::write_bytes(p, line);
             fs::resize_file(p, (std::uint64_t{256} << 20) + 1);
         }},
    };
    for (const auto& [what, make] : refused) {
        fs::remove(file);
        make(file);
        EXPECT_FALSE(rescue_file::read(file, dir / "Catalog")) << what;
        fs::remove(file);
    }
    // Good lines around a line of zeros longer than any line of ours, and a line whose edit
    // doesn't read.
    auto unreadable = entry("b", 2);
    unreadable.record.edit = R"({"rating": 1e308, "develop": {"exposure": NaN}})";
    const rescue_file::Places elsewhere{dir / "Catalog", std::nullopt, dir / "other"};
    fs::create_directories(dir / "other");
    ASSERT_EQ(rescue_file::keep({unreadable, entry("c", 3)}, elsewhere).entries, 2u);
    store_test::write_bytes(file, line);
    fs::resize_file(file, line.size() + (std::size_t{128} << 20) + 1);
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << "\n" << store_test::read_bytes(rescue_file::find(elsewhere).at(0));
    }
    std::uint64_t damaged = 0;
    const auto read = rescue_file::read(file, dir / "Catalog", &damaged).value();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].record.fingerprint, "a");
    EXPECT_EQ(read[1].record.fingerprint, "c");
    EXPECT_EQ(damaged, 2u);
}

// The copy for a kill and the quit's file can be written in one millisecond: the second never
// takes the first one's place (the copy's removal would take the quit's file with it).
TEST(RescueFile, FilesWrittenInOneMillisecondEachKeepTheirOwn) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", dir / "data", dir / "tmp"};
    const auto first = rescue_file::keep_copy({entry("a", 1)}, places).value();
    // "{prefix}{time}-{pid}.vrledits": the names of the next few milliseconds are taken too.
    const auto name = first.filename().string();
    const auto dash = name.rfind('-');
    const auto start = name.rfind('-', dash - 1) + 1;
    const std::int64_t at = std::stoll(name.substr(start, dash - start));
    for (std::int64_t later = 1; later <= 50; ++later)
        store_test::write_bytes(dir / "data" / fmt::format("{}{:015}{}", name.substr(0, start), at + later, name.substr(dash)),
                                "another's");
    const vantrel_store::ClockShift back(at - vantrel_store::now_ms());
    const auto kept = rescue_file::keep({entry("b", 2)}, places);
    ASSERT_EQ(kept.entries, 1u);
    ASSERT_EQ(kept.where.size(), 1u);
    EXPECT_NE(kept.where[0], first.string());
    EXPECT_EQ(rescue_file::read(first, dir / "Catalog").value().at(0).record.fingerprint, "a");
    EXPECT_EQ(rescue_file::read(kept.where[0], dir / "Catalog").value().at(0).record.fingerprint, "b");
    std::size_t others = 0;
    for (const auto& file : fs::directory_iterator(dir / "data"))
        others += store_test::read_bytes(file.path()) == "another's" ? 1 : 0;
    EXPECT_EQ(others, 50u);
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

// A start that looks while a quit writes its rescue file finds nothing yet, never a part of the
// lines it would take in and delete: the lines are whole on disk before the file takes its name.
namespace seen_before_rename {
const rescue_file::Places* places = nullptr;
int calls = 0;
std::size_t found = 0;
std::size_t lines_unfinished = 0;
void look(std::string_view point) {
    if (point != "rescue-before-rename") return;
    ++calls;
    found += rescue_file::find(*places).size();
    for (const auto& file : fs::directory_iterator(*places->data_folder))
        if (file.path().extension() == ".part")
            lines_unfinished += rescue_file::read(file.path(), places->catalog_folder).value().size();
}
}  // namespace seen_before_rename

TEST(RescueFile, ARescueFileAppearsOnlyWhole) {
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", dir / "data", dir / "tmp"};
    fs::create_directories(dir / "tmp");
    seen_before_rename::places = &places;
    vantrel_store::file_io::set_crash_handler(seen_before_rename::look);
    const auto kept = rescue_file::keep({entry("a", 1), entry("b", 2), entry("c", 3)}, places);
    vantrel_store::file_io::set_crash_handler(nullptr);
    EXPECT_EQ(kept.entries, 3u);
    EXPECT_EQ(seen_before_rename::calls, 1);
    EXPECT_EQ(seen_before_rename::found, 0u);
    EXPECT_EQ(seen_before_rename::lines_unfinished, 3u);
    const auto found = rescue_file::find(places);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(rescue_file::read(found[0], dir / "Catalog").value().size(), 3u);
    std::size_t files = 0;
    for (const auto& file : fs::directory_iterator(dir / "data")) files += file.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "nothing unfinished is left beside it";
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

    // No folder takes the text (its three tries fail): the note's own name holds the lost
    // photos' names, however they are spelt.
    const auto no_text = [] {
        return std::vector<file_io::Fault>{{file_io::Op::write, 1, ENOSPC}, {file_io::Op::write, 2, ENOSPC},
                                           {file_io::Op::write, 3, ENOSPC}};
    };
    kept.lost_names = {"a-b,c%.jpg", "d=e.jpg"};
    {
        const file_io::FaultInjection full(no_text());
        ASSERT_TRUE(rescue_file::note(kept, places));
    }
    notes = rescue_file::take_notes(places);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lost_names, kept.lost_names);
    // Room kept beforehand takes all of it, and is gone into the note.
    const auto room = rescue_file::keep_note_room(dir / "data", places);
    ASSERT_TRUE(room);
    kept.older_paths = {"/p/a-b,c%.jpg"};
    {
        const file_io::FaultInjection full(no_text());
        ASSERT_TRUE(rescue_file::note(kept, places, room));
    }
    EXPECT_FALSE(fs::exists(*room));
    notes = rescue_file::take_notes(places);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lost_names, kept.lost_names);
    EXPECT_EQ(notes[0].older_paths, kept.older_paths);
}

// A rescued history taken in at a start is journaled like any kept one: a log lost after that
// start must not take it.
TEST(RescueFile, ARescuedHistoryTakenInIsJournaled) {
    store_test::TempFolder dir;
    {
        Store store(Catalog::open(dir / "Catalog").value());
        auto rescued = entry("a", 5);
        ASSERT_TRUE(apply_rescued(store, rescued));
    }
    const auto replay = replay_history_journal(dir / "Catalog" / history_journal_name);
    ASSERT_EQ(replay.histories.size(), 1u);
    EXPECT_EQ(replay.histories[0].fingerprint, "a");
    EXPECT_EQ(replay.histories[0].data, R"({"history":1})");
}

namespace {

std::optional<std::string> stored_history(Catalog& catalog, const std::string& fingerprint) {
    auto statement = catalog.connection.prepare("SELECT data FROM history WHERE fingerprint = ?1");
    if (!statement || !statement->bind(fingerprint)) return std::nullopt;
    auto row = statement->step();
    if (!row || !*row) return std::nullopt;
    auto text = statement->text(0);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::size_t lines_in(const fs::path& file) {
    const auto bytes = store_test::read_bytes(file);
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

// An entry written in part (its edit in, its history refused; or its blind edit refused beside
// the saved one) keeps what wasn't written, and counts as one that would still change the
// catalog whatever the stamp of the photo's row: it waits instead of being dropped.
TEST(RescueFile, AnEntryWrittenInPartKeepsWaitingForTheRest) {
    struct Case {
        const char* name;
        bool blind;               // its write that fails is the one beside the saved edit
        std::int64_t row_offset;  // the stored row's stamp against the entry's
    };
    const Case cases[] = {
        {"history refused, row older", false, -10}, {"history refused, row equal", false, 0},
        {"history refused, row newer", false, 10},  {"beside refused, row older", true, -10},
        {"beside refused, row equal", true, 0},     {"beside refused, row newer", true, 10},
    };
    constexpr std::int64_t at = 1'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::TempFolder dir;
        Store store(Catalog::open(dir / "Catalog").value());
        ASSERT_TRUE(store.catalog.put(store_test::record("a", at + c.row_offset, R"({"rating":1})")));
        auto rescued = entry("a", at, c.blind);
        store.catalog.history_journal = HistoryJournal();  // every append fails, like a full disk
        ASSERT_FALSE(apply_rescued(store, rescued));
        EXPECT_TRUE(could_change(store.catalog, rescued));
        store.catalog.history_journal =
            HistoryJournal::open(dir / "Catalog" / std::string(history_journal_name)).value();
        ASSERT_TRUE(apply_rescued(store, rescued));
        const auto row = store.catalog.get("a").value().value();
        const auto history = stored_history(store.catalog, "a");
        ASSERT_TRUE(history);
        if (c.blind) {
            EXPECT_EQ(row.edit, R"({"rating":1})");
            EXPECT_NE(history->find("Made while the saved edit couldn't be read"), std::string::npos) << *history;
        } else {
            EXPECT_EQ(row.edit, c.row_offset > 0 ? R"({"rating":1})" : R"({"rating":2})");
            EXPECT_EQ(*history, R"({"history":1})");
        }
        // Nothing of it is left to change the catalog (a blind edit always could: it goes beside).
        if (!c.blind) { EXPECT_FALSE(could_change(store.catalog, rescued)); }
    }
}

// A blind entry whose edit went in as the photo's first while its history was refused waits as
// that saved edit's history: the user's next change is saved, not kept beside it.
TEST(RescueFile, ABlindEntryWrittenInPartIsNoLongerBlind) {
    store_test::TempFolder dir;
    Store store(Catalog::open(dir / "Catalog").value());
    WaitingEdit waiting = waiting_for(entry("a", 1'000'000, true));
    ASSERT_TRUE(waiting.blind);
    store.catalog.history_journal = HistoryJournal();
    ASSERT_FALSE(write_waiting(store, dir / "a.jpg", waiting));
    ASSERT_TRUE(store.catalog.get("a").value());
    EXPECT_FALSE(waiting.blind);
}

// A waiting save whose history is refused keeps only the history waiting: tries after it don't
// journal the edit again, which would eat the room the history needs.
TEST(RescueFile, AWrittenEditIsntWrittenAgainWhileItsHistoryWaits) {
    store_test::TempFolder dir;
    Store store(Catalog::open(dir / "Catalog").value());
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels");
    WaitingEdit waiting;
    vantrel_core::edit::Edit edit;
    edit.rating = 4;
    waiting.edit = edit;
    waiting.history = StoredHistory{R"({"history":1})"};
    store.catalog.history_journal = HistoryJournal();
    const auto journal = dir / "Catalog" / "edits.journal";
    const auto before = lines_in(journal);
    for (int attempt = 0; attempt < 3; ++attempt) ASSERT_FALSE(write_waiting(store, photo, waiting));
    EXPECT_EQ(lines_in(journal), before + 1);
    EXPECT_FALSE(waiting.edit);
    store.catalog.history_journal = HistoryJournal::open(dir / "Catalog" / std::string(history_journal_name)).value();
    ASSERT_TRUE(write_waiting(store, photo, waiting));
    const auto key = store.catalog.fingerprint_of(photo).value();
    EXPECT_TRUE(stored_history(store.catalog, key));
    EXPECT_EQ(Catalog::load_edit(store, photo).value().value().rating, 4);
}

// A history kept at a quit is stamped after the stored edit's and history's, so that it wins at
// the next start even over a history stamped ahead of this clock (a fast clock's folder file).
TEST(RescueFile, ARescuedHistoryWinsOverAStoredOneWhateverItsStamp) {
    for (const std::int64_t offset : {std::int64_t{-3'600'000}, std::int64_t{0}, std::int64_t{3'600'000}}) {
        SCOPED_TRACE(offset);
        store_test::TempFolder dir;
        Store store(Catalog::open(dir / "Catalog").value());
        ASSERT_TRUE(upsert_history(store.catalog.connection, "a", vantrel_store::now_ms() + offset, R"({"old":1})"));
        WaitingEdit waiting;
        waiting.history = StoredHistory{R"({"new":1})"};
        waiting.fingerprint = "a";
        auto rescued = rescue_entry(&store, dir / "a.jpg", waiting).value();
        ASSERT_TRUE(apply_rescued(store, rescued));
        EXPECT_EQ(stored_history(store.catalog, "a"), std::optional<std::string>(R"({"new":1})"));
    }
}
