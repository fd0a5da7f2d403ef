// The store's write path at a photographer's scale: a selection's marks reach the disk with a
// few flushes, not two a photo; a burst of marks queued behind other work is written as one,
// its newest marks first to land; a quit that can't wait for a stuck thread keeps what it never
// took in a rescue file; and a large journal of a session that ended merged waits for the first
// screen instead of holding it.
#include "store/catalog/catalog.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/file_io.hpp"
#include "store/fingerprint.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "catalog_helpers.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using test_support::EnvVar;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;

namespace write_path_test {

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{:04}.jpg", p));
        store_test::write_bytes(photos.back(), fmt::format("pixels {}", p));
    }
    return photos;
}

std::vector<std::string> texts(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.string());
    return out;
}

catalog::Marks marks(std::optional<int> stars, std::optional<PhotoFlag> flag = std::nullopt) {
    catalog::Marks m;
    if (stars) m.rating = static_cast<std::uint8_t>(*stars);
    m.flag = flag;
    return m;
}

std::optional<catalog::Store> reopen(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = catalog::Catalog::open(folder)) return catalog::Store(std::move(*opened));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// The journal's lines as they are on disk, without their line feeds, empty ones left out.
std::vector<std::string> journal_texts(const fs::path& catalog_folder) {
    std::ifstream in(catalog_folder / "edits.journal", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The store thread held by a job of its own until `let_go`, as a long backup holds it.
struct Held {
    explicit Held(const EditStore& store) {
        store.send(StoreRequest{StoreRequest::Run{[gate = release.get_future()](auto&) mutable { gate.wait(); }}});
    }
    ~Held() { let_go(); }
    void let_go() {
        if (!released) release.set_value();
        released = true;
    }
    std::promise<void> release;
    bool released = false;
};

// Rating and flagging a selection of 300 photos, one key each: the journal and the database
// each reach the disk a few times, not once a photo, and every photo holds both marks.
TEST(WritePath, ASelectionsMarksReachTheDiskWithAFewFlushes) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 300);
    auto store = thread::start(dir / "config", false, {});
    for (const auto& photo : photos) (void)load_edit(*store, photo);  // keyed, as thumbnails key them
    ASSERT_TRUE(flush(*store, 30));
    unsigned flushes = 0;
    {
        file_io::FaultInjection counting({});
        save_marks(*store, texts(photos), marks(5));
        save_marks(*store, texts(photos), marks(std::nullopt, PhotoFlag::Reject));
        ASSERT_TRUE(flush(*store, 60));
        flushes = counting.calls(file_io::Op::flush);
    }
    EXPECT_LE(flushes, 8u) << "flushes of the journal for 600 marks";
    store.reset();
    auto catalog = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(catalog);
    for (const auto& photo : photos) {
        auto edit = catalog::Catalog::load_edit(*catalog, photo);
        ASSERT_TRUE(edit && *edit) << photo;
        EXPECT_EQ((*edit)->rating, 5) << photo;
        EXPECT_EQ((*edit)->flag, PhotoFlag::Reject) << photo;
    }
}

// With edits kept beside the photos, a selection's marks rewrite the folder's edit file once a
// batch, not once a photo (which grew with the square of the folder), and the file holds them all.
TEST(WritePath, ASelectionsMarksRewriteTheirFoldersFileOnceABatch) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 300);
    auto store = thread::start(dir / "config", false, {});
    set_keep_edits_in_folders(*store, true);
    for (const auto& photo : photos) (void)load_edit(*store, photo);
    ASSERT_TRUE(flush(*store, 30));
    unsigned renames = 0;
    {
        file_io::FaultInjection counting({});
        save_marks(*store, texts(photos), marks(4));
        ASSERT_TRUE(flush(*store, 60));
        renames = counting.calls(file_io::Op::rename);
    }
    EXPECT_LE(renames, 8u) << "rewrites of the folder's edit file for 300 marks";
    store.reset();
    auto file = folder_file::FolderFile::read(dir / "photos");
    ASSERT_TRUE(file && *file);
    ASSERT_EQ((*file)->photos.size(), photos.size());
    for (const auto& [name, entry] : (*file)->photos) {
        auto edit = vantrel_core::edit::Edit::from_json(vantrel_core::json::to_compact_text(entry.edit));
        ASSERT_TRUE(edit) << name;
        EXPECT_EQ(edit->rating, 4) << name;
    }
}

// A photo among the selection that can't be written (its file gone before the catalog knew it)
// costs only its own marks: the rest of the batch is written, and the text names the one lost.
TEST(WritePath, APhotoThatCantBeWrittenLeavesTheRestOfItsBatch) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 20);
    auto store = thread::start(dir / "config", false, {});
    fs::remove(photos[7]);
    save_marks(*store, texts(photos), marks(3));
    flush(*store, 30);
    store.reset();
    auto catalog = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(catalog);
    for (std::size_t p = 0; p < photos.size(); ++p) {
        if (p == 7) continue;
        auto edit = catalog::Catalog::load_edit(*catalog, photos[p]);
        ASSERT_TRUE(edit && *edit) << photos[p];
        EXPECT_EQ((*edit)->rating, 3) << photos[p];
    }
}

// 24 keys on 40 photos queued while the thread is busy (1-5 four times, then x, 2, p, 3): served
// as one burst, they leave one journal line naming every photo with the last word of every key,
// so that a kill after it finds nothing older on disk than what was shown, and a kill before it
// nothing of the burst.
TEST(WritePath, ABurstOfMarksQueuedBehindOtherWorkIsWrittenAsOne) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 40);
    auto store = thread::start(dir / "config", false, {});
    for (const auto& photo : photos) (void)load_edit(*store, photo);
    ASSERT_TRUE(flush(*store, 30));
    const auto before = journal_texts(dir / "config" / "Catalog").size();
    {
        Held held(*store);
        for (int round = 0; round < 4; ++round)
            for (int stars = 1; stars <= 5; ++stars) save_marks(*store, texts(photos), marks(stars));
        save_marks(*store, texts(photos), marks(std::nullopt, PhotoFlag::Reject));
        save_marks(*store, texts(photos), marks(2));
        save_marks(*store, texts(photos), marks(std::nullopt, PhotoFlag::Pick));
        save_marks(*store, texts(photos), marks(3));
    }
    ASSERT_TRUE(flush(*store, 30));
    const auto lines = journal_texts(dir / "config" / "Catalog");
    ASSERT_EQ(lines.size(), before + 1);
    const auto change = catalog::parse_marks_line(lines.back());
    ASSERT_TRUE(change) << lines.back();
    ASSERT_EQ(change->size(), photos.size());
    std::set<std::string> named;
    for (const auto& photo : *change) {
        named.insert(photo.path);
        EXPECT_EQ(photo.marks.rating, 3) << photo.path;
        EXPECT_EQ(photo.marks.flag, PhotoFlag::Pick) << photo.path;
    }
    EXPECT_EQ(named.size(), photos.size());
    EXPECT_LT(lines.back().size(), photos.size() * 256) << "the photos' keys and marks, not their edits";
}

// The quit's flush that the thread doesn't answer in time (it is stuck behind a job): the marks
// it never took are kept in a rescue file, one entry a photo with the marks as shown, which the
// next start writes into the catalog.
TEST(WritePath, AQuitThatCantWaitKeepsWhatTheThreadNeverTook) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 50);
    auto store = thread::start(dir / "config", false, {});
    ASSERT_TRUE(flush(*store, 30));
    auto held = std::make_unique<Held>(*store);
    save_marks(*store, texts(photos), marks(4));
    save_marks(*store, texts({photos[0], photos[1]}), marks(std::nullopt, PhotoFlag::Pick));
    EXPECT_EQ(store->backlog().waiting().marks, photos.size());
    EXPECT_FALSE(thread::flush_at_quit(store, 1));
    EXPECT_EQ(store->backlog().waiting().total(), 0u);

    const auto places = catalog::rescue_file::places_for(dir / "config" / "Catalog");
    const auto files = catalog::rescue_file::find(places);
    ASSERT_EQ(files.size(), 1u);
    auto entries = catalog::rescue_file::read(files[0], dir / "config" / "Catalog");
    ASSERT_TRUE(entries) << entries.error().full();
    ASSERT_EQ(entries->size(), photos.size());
    for (const auto& entry : *entries) {
        ASSERT_TRUE(entry.marks) << entry.record.path;
        EXPECT_EQ(entry.marks->rating, 4) << entry.record.path;
        const bool picked = entry.record.path == photos[0].string() || entry.record.path == photos[1].string();
        EXPECT_EQ(entry.marks->flag, picked ? std::optional(PhotoFlag::Pick) : std::nullopt) << entry.record.path;
    }

    // The thread stays stuck until the process ends: a kill, as the quit ends the process.
    held.reset();
    store.reset();
    {
        auto next = thread::start(dir / "config", false, {});
        ASSERT_TRUE(flush(*next, 30));
        for (std::size_t p = 0; p < photos.size(); ++p) {
            auto edit = load_edit(*next, photos[p]);
            ASSERT_TRUE(edit) << photos[p];
            EXPECT_EQ(edit->rating, 4) << photos[p];
        }
    }
}

// Opened for a start once the thread that held the catalog has let go of it, as it ends.
std::optional<catalog::Store> open_once_let_go(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = catalog::Catalog::open_for_start(folder)) return catalog::Store(std::move(*opened));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A session that rated 800 photos twice and quit with its log merged leaves a journal of two
// changes of marks, of some hundred kilobytes: the next start's open leaves it for later, serves the photos' marks from the database
// at once, and takes the journal in (histories made, backups taken, journal emptied) when asked.
// A session killed with its journal unmerged is taken in by the open itself.
TEST(WritePath, ALargeJournalOfAMergedSessionWaitsForTheFirstScreen) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 800);
    const auto folder = dir / "config" / "Catalog";
    {
        auto store = thread::start(dir / "config", false, {});
        save_marks(*store, texts(photos), marks(5));
        ASSERT_TRUE(flush(*store, 30));
        save_marks(*store, texts(photos), marks(std::nullopt, PhotoFlag::Reject));
        ASSERT_TRUE(thread::flush_at_quit(store));
    }
    ASSERT_GE(fs::file_size(folder / "edits.journal"), catalog::journal_waits_from);
    auto store = open_once_let_go(folder);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->catalog.journal_waits);
    auto shown = catalog::Catalog::load_edit(*store, photos[123]);
    ASSERT_TRUE(shown && *shown);
    EXPECT_EQ((*shown)->rating, 5);
    EXPECT_EQ((*shown)->flag, PhotoFlag::Reject);
    const auto backups_before = catalog::list_backups(folder).size();
    ASSERT_TRUE(store->catalog.finish_open());
    EXPECT_FALSE(store->catalog.journal_waits);
    EXPECT_EQ(fs::file_size(folder / "edits.journal"), 0u);
    EXPECT_GT(catalog::list_backups(folder).size(), backups_before);
    auto fingerprint = store->catalog.fingerprint_of(photos[123]);
    ASSERT_TRUE(fingerprint);
    auto history = store->catalog.load_history(*fingerprint);
    ASSERT_TRUE(history && *history) << "the journal's two marks make the photo a history";

    // Killed with the journal unmerged: the next open takes it in before it serves anything.
    {
        auto more = catalog::Catalog::save_edit(*store, photos[5], Edit::defaults());
        ASSERT_TRUE(more);
        for (const auto& photo : photos) ASSERT_TRUE(catalog::Catalog::set_rating_and_flag(*store, photo, 2, std::nullopt));
    }
    const auto journal = fs::file_size(folder / "edits.journal");
    ASSERT_GE(journal, catalog::journal_waits_from);
    // The session mark of a kill: still open.
    auto copy = dir / "killed";
    fs::create_directories(copy);
    for (const auto& name : {"VANTReL.vrlcatalog", "VANTReL.vrlcatalog-wal", "edits.journal", "history.journal",
                             "VANTReL.lock"})
        if (fs::exists(folder / name)) fs::copy_file(folder / name, copy / name);
    store.reset();
    auto killed = catalog::Catalog::open_for_start(copy);
    ASSERT_TRUE(killed) << killed.error().full();
    EXPECT_FALSE(killed->journal_waits);
    EXPECT_EQ(fs::file_size(copy / "edits.journal"), 0u);
}

// A large history journal of a merged session waits as well, beside a small edit journal: the
// photos show at once, and its history is in the catalog once the journals are taken in.
TEST(WritePath, ALargeHistoryJournalOfAMergedSessionWaitsForTheFirstScreen) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 1);
    const auto folder = dir / "config" / "Catalog";
    {
        auto store = thread::start(dir / "config", false, {});
        save_marks(*store, texts(photos), marks(3));
        ASSERT_TRUE(thread::flush_at_quit(store));
    }
    const auto fingerprint = fingerprint::fingerprint_file(photos[0]).value();
    const std::string steps(catalog::journal_waits_from, 's');
    {
        std::ofstream journal(folder / "history.journal", std::ios::binary | std::ios::app);
        journal << catalog::checked_line(catalog::history_to_line_json({fingerprint, 4'000'000'000'000, steps}));
    }
    ASSERT_LT(fs::file_size(folder / "edits.journal"), catalog::journal_waits_from);
    auto store = open_once_let_go(folder);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->catalog.journal_waits);
    auto& slot = *store;
    auto shown = catalog::Catalog::load_edit(slot, photos[0]);
    ASSERT_TRUE(shown && *shown);
    EXPECT_EQ((*shown)->rating, 3);
    ASSERT_TRUE(slot.catalog.finish_open());
    EXPECT_FALSE(slot.catalog.journal_waits);
    auto statement = slot.catalog.connection.prepare("SELECT data FROM history WHERE fingerprint = ?1");
    ASSERT_TRUE(statement && statement->bind(fingerprint));
    auto row = statement->step();
    ASSERT_TRUE(row && *row) << "the journal's history is in the catalog";
    EXPECT_TRUE(statement->text(0).value_or("") == steps);
    EXPECT_EQ(fs::file_size(folder / "history.journal"), 0u);
}

// The journal left for later may hold edits the catalog lacks (one restored from a backup):
// taken in, the window is told to read what shows again, and the photo shows the journal's edit.
TEST(WritePath, AJournalTakenInAfterTheStartHasWhatShowsReadAgain) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 1);
    const auto folder = dir / "config" / "Catalog";
    {
        auto store = thread::start(dir / "config", false, {});
        save_marks(*store, texts(photos), marks(2));
        ASSERT_TRUE(thread::flush_at_quit(store));
    }
    const auto fingerprint = fingerprint::fingerprint_file(photos[0]).value();
    Edit newer;
    newer.rating = 4;
    newer.preset = std::string(catalog::journal_waits_from, 'p');
    const catalog::Record record{fingerprint, "a.jpg", catalog::path_text(photos[0]), 4'000'000'000'000,
                                 newer.to_compact_json()};
    {
        std::ofstream journal(folder / "edits.journal", std::ios::binary | std::ios::app);
        journal << catalog::journal_line(record);
    }
    std::promise<void> changed;
    auto told = changed.get_future();
    thread::Ui ui;
    ui.edits_changed = [&changed, once = std::make_shared<std::once_flag>()] {
        std::call_once(*once, [&] { changed.set_value(); });
    };
    auto store = thread::start(dir / "config", false, std::move(ui));
    const auto before = load_edit(*store, photos[0]);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->rating, 2) << "shown from the catalog while the journal waits";
    ASSERT_EQ(told.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto after = load_edit(*store, photos[0]);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->rating, 4);
    ASSERT_TRUE(thread::flush_at_quit(store));
}

}  // namespace write_path_test
