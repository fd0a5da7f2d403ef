// Saving and loading one photo's edit: journal, catalog and folder file, newer wins.
#include "base/log.hpp"
#include "catalog_helpers.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/store.hpp"
#include "store/file_io.hpp"
#include "store/folder_file.hpp"
#include "store/time.hpp"
#include "history_helpers.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/edit/png_fixture.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

#include <fmt/format.h>
#include <limits>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;
using folder_file::FolderFile;

namespace {

// The tests use the rating as a marker that tells which of several stored edits came back. Nothing
// caps it here, so rated(7) makes an edit above the 5 that set_rating_and_flag allows.
Edit rated(std::uint8_t rating) {
    Edit e;
    e.rating = rating;
    return e;
}

// Each test gets its own folder with a catalog and a photo folder side by side. The order of the
// members matters: photos is built from dir, and the store is destroyed before dir because members
// go in reverse order.
struct Fixture {
    store_test::TempFolder dir;
    fs::path photos = dir / "photos";
    // Optional because the store can only be made once the catalog is open, and because
    // restore_from_backup takes the optional itself.
    std::optional<Store> store;

    Fixture() {
        fs::create_directories(photos);
        auto catalog = Catalog::open(dir / "Catalog");
        EXPECT_TRUE(catalog) << catalog.error().full();
        store.emplace(std::move(*catalog));
    }
    // Without bytes the content is made from the name, so photos with different names differ in
    // content too. An empty string therefore gives that default text, not an empty file.
    fs::path photo(const std::string& name, std::string_view bytes = {}) {
        const auto path = photos / name;
        store_test::write_bytes(path, bytes.empty() ? "pixels of " + name : std::string(bytes));
        return path;
    }
    std::string fingerprint(const fs::path& path) { return store->catalog.fingerprint_of(path).value(); }
    // Reads the catalog row directly. Going through load_edit instead could take over a newer
    // folder file entry and change the very row a test wants to look at.
    std::optional<Record> row(const fs::path& path) { return store->catalog.get(fingerprint(path)).value(); }
    std::size_t journal_lines() { return replay_journal(dir / "Catalog" / "edits.journal").records.size(); }
    std::optional<FolderFile> folder_file() { return FolderFile::read(photos).value(); }
    // Puts an entry with a stamp of the test's choosing into the folder file without a save, so
    // the catalog and the journal don't learn of it. The file is read first so that entries of
    // other photos stay.
    void write_entry(const fs::path& path, std::int64_t at, std::uint8_t rating) {
        FolderFile file = folder_file().value_or(FolderFile{});
        file.photos[path.filename().string()] =
            folder_file::Entry{fingerprint(path), at, vantrel_core::json::parse(rated(rating).to_compact_json()).value()};
        ASSERT_TRUE(folder_file::write(photos, file));
    }
    // Goes through the real load, which may write: an entry that wins over the row is put into the
    // catalog and the journal. The photo must have an edit, since the inner optional is read
    // without a check.
    std::uint8_t loaded_rating(const fs::path& path) {
        auto loaded = Catalog::load_edit(*store, path);
        EXPECT_TRUE(loaded) << loaded.error().full();
        return loaded->value().rating;
    }
};

}  // namespace

// Each case breaks the save at one step and then looks at all the places an edit can be. Steps
// before the broken one must have left their result, and later ones must not have run.
TEST(SaveEdit, WritesJournalCatalogAndFolderFileInOrder) {
    using file_io::Op;
    // The journal is the first write of a save and the folder file the second; the catalog
    // refuses rows through a trigger.
    struct Case {
        const char* what;
        std::vector<file_io::Fault> faults;
        bool catalog_fails;
        // What is expected afterwards: whether the save reported success, then whether each of the
        // three places holds the edit. They differ in the catalog case, where the save fails
        // although the journal already has its line.
        bool saved, journal, row, folder_file;
    };
    const Case cases[] = {
        {"all well", {}, false, true, true, true, true},
        {"journal", {{Op::write, 1, EIO}}, false, false, false, false, false},
        {"journal flush", {{Op::flush, 1, EIO}}, false, false, false, false, false},
        {"catalog", {}, true, false, true, false, false},
        {"folder file", {{Op::write, 2, ENOSPC}}, false, true, true, true, false},
        {"folder file rename", {{Op::rename, 1, EACCES}}, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Without the switch a save doesn't create the folder file, and the last two cases would
        // have nothing to break.
        f.store->keep_edits_in_folders = true;
        const auto photo = f.photo("a.jpg");
        (void)f.fingerprint(photo);
        if (c.catalog_fails) {
            // A TEMP trigger belongs to this connection alone and isn't stored in the database
            // file. RAISE(ABORT) makes the insert fail as a statement error, so the catalog step
            // fails without any file fault.
            ASSERT_TRUE(f.store->catalog.connection.execute_batch(
                "CREATE TEMP TRIGGER no_insert BEFORE INSERT ON main.photos BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        }
        base::Result<std::optional<std::string>> saved;
        {
            // The faults last only for this block. The result is declared outside it so that the
            // checks below run with the file operations working again.
            file_io::FaultInjection faults(c.faults);
            saved = Catalog::save_edit(*f.store, photo, rated(3));
        }
        EXPECT_EQ(static_cast<bool>(saved), c.saved) << c.what;
        // Exactly one line, so a save that wrote its line twice would fail here as well.
        EXPECT_EQ(f.journal_lines() == 1, c.journal) << c.what;
        EXPECT_EQ(f.row(photo).has_value(), c.row) << c.what;
        EXPECT_EQ(f.folder_file().has_value(), c.folder_file) << c.what;
        // A failing folder file doesn't fail the save: the result is a success that carries a
        // warning text. A save without trouble is a success with an empty optional.
        if (c.saved && !c.folder_file) {
            ASSERT_TRUE(saved->has_value()) << c.what;
            EXPECT_TRUE(saved->value().starts_with("The edit is saved in the catalog, but not in the photo's folder: "
                                                   "couldn't write "))
                << saved->value();
        }
        if (c.saved && c.folder_file) {
            EXPECT_FALSE(saved->has_value()) << c.what;
        }
    }
}

TEST(SaveEdit, AnEditThatCantBeWrittenFailsTheSaveNotTheProgram) {
    Fixture f;
    const auto photo = f.photo("a.jpg");
    Edit edit;
    // JSON has no form for NaN, so this edit can't be turned into text. The checks below show that
    // the save stops before its first write: no journal line and no row.
    edit.develop.exposure = std::numeric_limits<float>::quiet_NaN();
    auto saved = Catalog::save_edit(*f.store, photo, edit);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().full().starts_with("the edit can't be written: ")) << saved.error().full();
    EXPECT_EQ(f.journal_lines(), 0u);
    EXPECT_FALSE(f.row(photo));
}

TEST(SaveEdit, WarnsOncePerFolderUntilTheSwitchIsSetAgain) {
    Fixture f;
    f.store->keep_edits_in_folders = true;
    const auto photo = f.photo("a.jpg");
    // The faults are set up anew in each call, so the first rename of every save fails, not just
    // that of the first one. Taking value() is fine because a save that only misses the folder
    // file still succeeds.
    auto save_failing = [&] {
        file_io::FaultInjection faults({{file_io::Op::rename, 1, EROFS}});
        return Catalog::save_edit(*f.store, photo, rated(1)).value();
    };
    EXPECT_TRUE(save_failing());
    // This save fails at the folder file just as the one before did, but the folder is already
    // among the warned ones, so no text comes back.
    EXPECT_FALSE(save_failing());
    f.store->warned_folders.clear();  // what setting the switch does
    EXPECT_TRUE(save_failing());
    EXPECT_EQ(f.loaded_rating(photo), 1);
}

TEST(SaveEdit, StampsGrowAndSaturate) {
    Fixture f;
    const auto photo = f.photo("a.jpg");
    ASSERT_TRUE(Catalog::save_edit(*f.store, photo, rated(1)));
    const auto first = f.row(photo)->updated_at;
    ASSERT_TRUE(Catalog::save_edit(*f.store, photo, rated(1)));
    // Two saves can fall into the same millisecond. The second stamp must still be greater, or
    // newer wins couldn't tell the two apart.
    EXPECT_GE(f.row(photo)->updated_at, first + 1);
    EXPECT_EQ(f.journal_lines(), 2u);

    // A row stamped far in the future (another machine's clock, an imported catalog): saves
    // still land, one above it, and at the very end of the range they still replace the edit.
    const auto max = std::numeric_limits<std::int64_t>::max();
    // An hour ahead of the clock, the last stamp with room above it, and the last one of all. For
    // max - 1 the save lands on max; for max it stays there, since adding one would overflow a
    // signed integer.
    for (const std::int64_t stored : {now_ms() + 3'600'000, max - 1, max}) {
        // The stored edit is an empty object, so reading back a rating of 4 proves that the save
        // replaced it even where the stamp couldn't grow.
        ASSERT_TRUE(f.store->catalog.put(Record{f.fingerprint(photo), "a.jpg", photo.string(), stored, "{}"}));
        ASSERT_TRUE(Catalog::save_edit(*f.store, photo, rated(4)));
        EXPECT_EQ(f.row(photo)->updated_at, stored == max ? max : stored + 1) << stored;
        EXPECT_EQ(f.loaded_rating(photo), 4) << stored;
    }
    // The stored stamp comes first, the clock second. With 5 stored and the clock at 3 the result
    // is 5 + 1 = 6; with the clock at 100 the clock wins.
    EXPECT_EQ(next_stamp(5, 3), 6);
    EXPECT_EQ(next_stamp(5, 100), 100);
}

// The edits are saved with the switch off, so at first only the catalog knows them. The first save
// with the switch on must also bring along b.jpg, which isn't being saved, but neither the deleted
// photo nor the one from another folder.
TEST(SaveEdit, FirstFolderFileTakesTheFoldersKnownEdits) {
    Fixture f;
    const auto a = f.photo("a.jpg"), b = f.photo("b.jpg"), gone = f.photo("gone.jpg");
    const auto elsewhere = f.dir / "other.jpg";
    store_test::write_bytes(elsewhere, "elsewhere");
    for (const auto& p : {a, b, gone, elsewhere}) ASSERT_TRUE(Catalog::save_edit(*f.store, p, rated(2)));
    fs::remove(gone);
    EXPECT_FALSE(f.folder_file());
    f.store->keep_edits_in_folders = true;
    ASSERT_TRUE(Catalog::save_edit(*f.store, a, rated(5)));
    auto file = f.folder_file().value();
    std::vector<std::string> names;
    for (const auto& [name, entry] : file.photos) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    // Both places carry the same stamp for one save. If the entry's were greater, the next load
    // would take it for a newer edit.
    EXPECT_EQ(file.photos.at("a.jpg").updated_at, f.row(a)->updated_at);
    EXPECT_EQ(file.photos.at("a.jpg").edit.find("rating")->as_number().u, 5u);
    // A photo-library photo never gets a folder file.
    fs::remove(f.photos / ".vantrel");
    // From here on every path counts as a photo-library photo. The old folder file is removed
    // first, so that finding none means the save didn't write one.
    f.store->catalog.photo_library.contains = [](const fs::path&) { return true; };
    f.store->catalog.photo_library.identifier = [](const fs::path&) { return std::optional<std::string>("id"); };
    ASSERT_TRUE(Catalog::save_edit(*f.store, a, rated(1)));
    EXPECT_FALSE(f.folder_file());
}

// The row has rating 1 and the entry rating 7, so the loaded rating tells which side won. When the
// entry wins, the load also stores it, and row_after is the stamp the row must have then.
TEST(LoadEdit, NewerWinsBetweenCatalogAndFolderFile) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> row_at;  // none: no row
        std::int64_t entry_at;
        std::uint8_t expected;
        std::int64_t row_after;
    };
    const Case cases[] = {
        {"entry newer", 100, 200, 7, 200},
        {"row newer", 300, 200, 1, 300},
        {"equal: catalog wins", 200, 200, 1, 200},
        {"only the entry", std::nullopt, 200, 7, 200},
        {"entry stamp beyond the range", 300, std::numeric_limits<std::int64_t>::max(), 7, folder_file::max_stamp},
    };
    for (const auto& c : cases) {
        Fixture f;  // switch off: loads still read the folder file
        const auto photo = f.photo("a.jpg");
        if (c.row_at) {
            // Written with put because save_edit would pick the stamp from the clock, and the
            // cases need exact ones.
            ASSERT_TRUE(f.store->catalog.put(
                Record{f.fingerprint(photo), "a.jpg", photo.string(), *c.row_at, rated(1).to_pretty_json().value()}));
        }
        f.write_entry(photo, c.entry_at, 7);
        // Counted after the setup, so the difference below is what the load alone wrote: one
        // journal line when the entry was taken over, none when the row won.
        const auto lines = f.journal_lines();
        EXPECT_EQ(f.loaded_rating(photo), c.expected) << c.what;
        // In the last case the entry's stamp is the largest possible integer, yet the row gets
        // folder_file::max_stamp. The cap leaves room above it for later saves.
        EXPECT_EQ(f.row(photo)->updated_at, c.row_after) << c.what;
        EXPECT_EQ(f.journal_lines() - lines, c.expected == 7 ? 1u : 0u) << c.what;
        if (c.entry_at == std::numeric_limits<std::int64_t>::max()) {
            // The next save still replaces the edit.
            ASSERT_TRUE(Catalog::save_edit(*f.store, photo, rated(3)));
            EXPECT_EQ(f.loaded_rating(photo), 3);
        }
    }
}

TEST(LoadEdit, RenamedPhotoAndUnreadableFiles) {
    Fixture f;
    const auto photo = f.photo("new.jpg");
    // The entry was written under the photo's old name.
    FolderFile file;
    // Only the fingerprint ties this entry to new.jpg, as the key names another file. The load
    // must find it by that and store the row under the photo's present name.
    file.photos["old.jpg"] = folder_file::Entry{f.fingerprint(photo), 50, vantrel_core::json::parse(R"({"rating":2})").value()};
    ASSERT_TRUE(folder_file::write(f.photos, file));
    EXPECT_EQ(f.loaded_rating(photo), 2);
    EXPECT_EQ(f.row(photo)->file_name, "new.jpg");

    // A newer entry that is no edit never replaces the catalog's.
    base::log::Capture log;
    file.photos.clear();
    // Stamp 60 is newer than the row's 50, so by age alone this entry would win. It is valid JSON,
    // but a rating of type string makes it no edit.
    file.photos["new.jpg"] = folder_file::Entry{f.fingerprint(photo), 60, vantrel_core::json::parse(R"({"rating":"x"})").value()};
    ASSERT_TRUE(folder_file::write(f.photos, file));
    EXPECT_EQ(f.loaded_rating(photo), 2);
    EXPECT_EQ(f.row(photo)->updated_at, 50);
    EXPECT_TRUE(log.contains("vantrel_store", "new.jpg in "));

    // A damaged folder file is logged and the catalog row is used.
    store_test::write_bytes(f.photos / ".vantrel", "not json");
    EXPECT_EQ(f.loaded_rating(photo), 2);
    EXPECT_TRUE(log.contains("vantrel_store", "is damaged"));
    // An unreadable saved edit is taken from the journal's earlier line, and said.
    ASSERT_TRUE(f.store->catalog.put(Record{f.fingerprint(photo), "new.jpg", photo.string(), 999, "[1"}));
    // The journal has a line to fall back on because the first load in this test took over the
    // entry with rating 2 and journaled it.
    auto loaded = Catalog::load_edit(*f.store, photo);
    ASSERT_TRUE(loaded && *loaded);
    EXPECT_EQ((*loaded)->rating, 2);
    EXPECT_TRUE(log.contains("vantrel_store", "is unreadable: "));
    ASSERT_EQ(f.store->to_tell.size(), 1u);
    EXPECT_TRUE(f.store->to_tell[0].ends_with("was damaged: the one from the edit journal was restored"));
    // A missing photo is an error; a photo only in the cloud is not.
    EXPECT_FALSE(Catalog::load_edit(*f.store, f.photos / "missing.jpg"));
    f.store->catalog.photo_library.contains = [](const fs::path&) { return true; };
    auto cloud = Catalog::load_edit(*f.store, photo);
    ASSERT_TRUE(cloud);
    EXPECT_FALSE(*cloud);
}

// An entry whose mask fills pass the decoding limit together is refused for its photo alone and
// said once, however often the photo's edit is loaded; the catalog's edit stays, and the other
// photos' entries in the same file load.
TEST(LoadEdit, AnEntryWhoseFillsCantBeReadIsSaidOnce) {
    Fixture f;
    const auto forged = f.photo("forged.jpg"), plain = f.photo("plain.jpg");
    ASSERT_TRUE(Catalog::save_edit(*f.store, forged, rated(2)));
    // One flat fill has 16000 x 16000 = 256,000,000 pixels, and the entry below holds three of
    // them, 768,000,000 together. A single-coloured PNG compresses well, so the file stays small
    // all the same.
    const auto png = png_fixture::flat(16000, 16000, 128, 16000);
    const std::string fill = R"({"op": "fill", "size": [16000, 16000], "png": ")" +
                             vantrel_core::edit::masks::base64_encode(png) + "\"}";
    FolderFile file;
    // Five above the row's stamp, so the entry is newer and would be loaded if its fills could be
    // read. Rating 2 coming back then shows that it was refused.
    file.photos["forged.jpg"] = folder_file::Entry{
        f.fingerprint(forged), f.row(forged)->updated_at + 5,
        vantrel_core::json::parse(R"({"rating": 5, "masks": [{"paint": [)" + fill + "," + fill + "," + fill + "]}]}").value()};
    file.photos["plain.jpg"] = folder_file::Entry{f.fingerprint(plain), 10, vantrel_core::json::parse(R"({"rating": 4})").value()};
    ASSERT_TRUE(folder_file::write(f.photos, file));

    for (int load = 0; load < 3; ++load) EXPECT_EQ(f.loaded_rating(forged), 2);
    ASSERT_EQ(f.store->unreadable_to_tell.size(), 1u);
    EXPECT_EQ(f.store->unreadable_to_tell[0],
              fmt::format("The edit of forged.jpg in .vantrel can't be read: {}", vantrel_core::edit::masks::fills_over_limit));
    EXPECT_EQ(f.loaded_rating(plain), 4);
    // A new version of the entry is said again.
    f.store->unreadable_to_tell.clear();
    // The fills are unchanged; a new stamp is enough to make it another version. The list was
    // cleared before, so the one message counted below is a new one.
    file.photos["forged.jpg"].updated_at += 1;
    ASSERT_TRUE(folder_file::write(f.photos, file));
    EXPECT_EQ(f.loaded_rating(forged), 2);
    EXPECT_EQ(f.store->unreadable_to_tell.size(), 1u);
}

TEST(RatingAndFlag, CappedAndKept) {
    Fixture f;
    const auto photo = f.photo("a.jpg");
    // The photo has no saved edit yet, so this starts from a default one: 9 is capped to 5, and
    // the flag passed as nullopt stays None.
    auto edit = Catalog::set_rating_and_flag(*f.store, photo, 9, std::nullopt).value();
    EXPECT_EQ(edit.rating, 5);
    EXPECT_EQ(edit.flag, PhotoFlag::None);
    // Puts a rating of 7 into the catalog past the cap, one stamp above the last save. The call
    // below sets only the flag, and the rating must still come out as 5.
    ASSERT_TRUE(f.store->catalog.put(Record{f.fingerprint(photo), "a.jpg", photo.string(), f.row(photo)->updated_at + 1,
                                            rated(7).to_pretty_json().value()}));
    edit = Catalog::set_rating_and_flag(*f.store, photo, std::nullopt, PhotoFlag::Pick).value();
    EXPECT_EQ(edit.rating, 5);
    EXPECT_EQ(edit.flag, PhotoFlag::Pick);
    EXPECT_EQ(Catalog::load_edit(*f.store, photo).value(), edit);
}

TEST(PasteOnto, SavesAndAddsOneHistoryStep) {
    Fixture f;
    const auto photo = f.photo("a.jpg");
    int steps = 0;
    // The first tool copies just the exposure. The second adds the pasted edit to a stored history
    // and returns nullopt when there is nothing to store.
    PasteTools tools{[](Edit& target, const Edit& source) { target.develop.exposure = source.develop.exposure; },
                     [&](const StoredHistory& h, const Edit& pasted, std::int64_t at) -> std::optional<StoredHistory> {
                         auto history = vantrel_core::edit::EditHistory::from_json(h.json);
                         if (!history) return std::nullopt;
                         // The revision stays the same when the pasted edit equals the current
                         // step. That is why the second of two equal pastes adds nothing and steps
                         // ends at 1.
                         const auto revision = history->revision();
                         history->record_outside_change(pasted, at);
                         if (history->revision() == revision) return std::nullopt;
                         ++steps;
                         return StoredHistory{history->to_json()};
                     }};
    Edit source;
    source.develop.exposure = 1.5f;
    // No stored history: none is created.
    EXPECT_EQ(Catalog::paste_onto(*f.store, photo, source, tools).value().develop.exposure, 1.5f);
    // With no stored history the second tool isn't called either: the count of 1 below comes from
    // the later pastes alone.
    EXPECT_FALSE(f.store->catalog.load_history(f.fingerprint(photo)).value());
    ASSERT_TRUE(f.store->catalog.save_history(f.fingerprint(photo), store_test::stored_history(1)));
    ASSERT_TRUE(Catalog::paste_onto(*f.store, photo, source, tools));
    ASSERT_TRUE(Catalog::paste_onto(*f.store, photo, source, tools));
    EXPECT_EQ(steps, 1);
    auto stored = vantrel_core::edit::EditHistory::from_json(f.store->catalog.load_history(f.fingerprint(photo)).value()->json);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->steps().size(), 2u);
    EXPECT_EQ(stored->current_step().label, "Changed outside this session");
    EXPECT_EQ(stored->current_step().edit.develop.exposure, 1.5f);
}

// A catalog chosen to import or restore from, or found among the backups, that is no file (a
// FIFO no one writes, a folder) or whose log is a FIFO is refused before SQLite waits on it.
TEST(ImportEdits, WhatIsNoCatalogFileIsRefusedWithoutWaiting) {
    Fixture f;
    const auto fifo = f.dir / "fifo.vrlcatalog";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = f.dir / "folder.vrlcatalog";
    fs::create_directories(folder);
    std::optional<Catalog> other = Catalog::open(f.dir / "Other").value();
    const auto logged = f.dir / "logged.vrlcatalog";
    // The file itself is a good catalog, so the FIFO in the place of its log is the only reason
    // left to refuse it.
    ASSERT_TRUE(backups::write_backup(*other, logged));
    ASSERT_EQ(::mkfifo((logged.string() + "-wal").c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        {fifo, "not a regular file"},
        {folder, "Is a directory (os error 21)"},
        {logged, "its log is not a regular file"},
    };
    for (const auto& [path, why] : cases) {
        // Runs in a thread of its own because opening a FIFO for reading blocks until someone
        // opens it for writing. Waiting with a limit turns such a hang into a failed test.
        auto tried = std::async(std::launch::async, [&, path = path] {
            return std::pair(f.store->catalog.import_edits(path), backups::check_backup(path));
        });
        if (tried.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // The future of std::async waits for its thread when destroyed, so FAIL alone would
            // hang. Opening the write end releases a blocked reader; O_NONBLOCK keeps this open
            // from blocking where no reader waits.
            for (const auto& p : {fifo, fs::path(logged.string() + "-wal")})
                (void)::open(p.c_str(), O_WRONLY | O_NONBLOCK);  // lets the reader go
            FAIL() << path << " was waited on";
        }
        const auto [imported, checked] = tried.get();
        ASSERT_FALSE(imported) << path;
        EXPECT_EQ(imported.error().full(), fmt::format("couldn't open {}: {}", path.string(), why));
        ASSERT_FALSE(checked) << path;
        EXPECT_EQ(checked.error().full(), fmt::format("couldn't open {}: {}", path.string(), why));
    }
}

TEST(ImportEdits, FolderFileEntriesNewerThanTheCatalog) {
    Fixture f;
    const auto a = f.photo("a.jpg"), b = f.photo("b.jpg");
    ASSERT_TRUE(Catalog::save_edit(*f.store, a, rated(1)));
    const auto a_at = f.row(a)->updated_at;
    // One below the row's stamp, so the import must leave a.jpg alone and count no change.
    f.write_entry(a, a_at - 1, 4);
    EXPECT_EQ(f.store->catalog.import_edits(f.photos / ".vantrel").value().changed, 0u);
    f.write_entry(b, 10, 4);
    // The file now holds both entries, but only b.jpg counts, as it has no row yet. Its row keeps
    // the entry's stamp of 10 instead of getting the time of the import.
    EXPECT_EQ(f.store->catalog.import_edits(f.photos / ".vantrel").value().changed, 1u);
    EXPECT_EQ(f.row(b)->updated_at, 10);
    // A missing folder file means nothing to import and is no error, unlike a path without a
    // folder in front of it.
    EXPECT_EQ(f.store->catalog.import_edits(f.dir / "none" / ".vantrel").value().changed, 0u);
    EXPECT_EQ(f.store->catalog.import_edits(".vantrel").error().message(), "no folder");
}

// A folder file comes from the photo folder, which anyone may have written: its keys become file
// names and paths and its edits the photos' edits only when a photo's own load would take them.
TEST(ImportEdits, RefusesWhatANormalLoadWouldNot) {
    Fixture f;
    FolderFile file;
    const auto good = vantrel_core::json::parse(rated(4).to_compact_json()).value();
    const auto wrong_type = vantrel_core::json::parse(R"({"rating": "five"})").value();
    // The length is given because the constructor would otherwise stop at the NUL and make the
    // name just "a".
    const std::string with_nul("a\0b.jpg", 7);
    int n = 0;
    // The names get fp0 to fp6 in this order. good.jpg has to stay last, since the check at the
    // end looks it up as n - 1.
    for (const std::string& name : {std::string("../../x.jpg"), std::string("/abs.jpg"), std::string(".."),
                                    std::string(""), std::string("a/b.jpg"), with_nul, std::string("good.jpg")})
        file.photos[name] = folder_file::Entry{fmt::format("fp{}", n++), 10, good};
    file.photos["unreadable.jpg"] = folder_file::Entry{"fp-unreadable", 10, wrong_type};
    // Valid JSON, but a number where an edit has to be an object.
    file.photos["not-an-object.jpg"] = folder_file::Entry{"fp-number", 10, vantrel_core::json::Value::u64(5)};
    ASSERT_TRUE(folder_file::write(f.photos, file));

    auto outcome = f.store->catalog.import_edits(f.photos / ".vantrel");
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(outcome->changed, 1u);
    std::vector<std::string> names, reasons;
    for (const auto& refused : outcome->refused) {
        names.push_back(refused.file_name);
        // Keeps the part before the first colon, leaving out the details of the parse error. A
        // reason without a colon is kept whole, because substr takes npos as everything.
        reasons.push_back(refused.reason.substr(0, refused.reason.find(':')));
    }
    // In the file's key order.
    EXPECT_EQ(names, (std::vector<std::string>{"", "..", "../../x.jpg", "/abs.jpg", with_nul, "a/b.jpg",
                                               "not-an-object.jpg", "unreadable.jpg"}));
    EXPECT_EQ(reasons, (std::vector<std::string>{"not a file name", "not a file name", "not a file name",
                                                 "not a file name", "not a file name", "not a file name",
                                                 "the edit is unreadable", "the edit is unreadable"}));
    EXPECT_EQ(f.store->catalog.count_photos().photo_count, 1u);
    auto kept = f.store->catalog.get(fmt::format("fp{}", n - 1)).value();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->file_name, "good.jpg");
    EXPECT_EQ(kept->path, vantrel_store::catalog::path_text(f.photos / "good.jpg"));
}

// The switch and the warned folders are fields of the store, not of the catalog, so they have to
// be carried over when a restore puts another catalog in place.
TEST(RestoreFromBackup, KeepsTheSwitchAndWarnedFolders) {
    Fixture f;
    f.store->keep_edits_in_folders = true;
    f.store->warned_folders.insert("/x");
    const auto backups = f.dir / "Catalog" / "Backups";
    // A catalog file: the folder also holds the marker of the newest checked backup.
    fs::path backup;
    // Relies on the backup made when the fixture opened its catalog. If there were several, the
    // last one listed would be used, and directory order isn't specified.
    for (const auto& e : fs::directory_iterator(backups))
        if (e.path().extension() == ".vrlcatalog") backup = e.path();
    ASSERT_TRUE(Catalog::restore_from_backup(f.store, backup));
    ASSERT_TRUE(f.store);
    EXPECT_TRUE(f.store->keep_edits_in_folders);
    EXPECT_EQ(f.store->warned_folders.size(), 1u);
    // A file that is no catalog is refused before anything changes: the store stays.
    store_test::write_bytes(f.dir / "junk.vrlcatalog", "junk");
    EXPECT_FALSE(Catalog::restore_from_backup(f.store, f.dir / "junk.vrlcatalog"));
    EXPECT_TRUE(f.store);
}
