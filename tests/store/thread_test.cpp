// The edit-store thread on a real thread: order of requests, flush, and life without a catalog.
#include "base/log.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/thread/start_texts.hpp"
#include "store/file_io.hpp"
#include "store/time.hpp"
#include "catalog_helpers.hpp"
#include "shown_ui.hpp"
#include "history_helpers.hpp"
#include "support/deadline.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using store_test::Shown;
using namespace vantrel_store;
using vantrel_core::edit::Edit;

namespace {

// Rescue files go to the data folder: the tests keep theirs in a folder of their own.
struct OwnDataFolder {
    OwnDataFolder() : path(fs::temp_directory_path() / fmt::format("vantrel-thread-test-data-{}", ::getpid())) {
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~OwnDataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};
const OwnDataFolder own_data_folder;

Edit rated(std::uint8_t rating) {
    Edit e;
    e.rating = rating;
    return e;
}

}  // namespace

TEST(EditStoreThread, SaveFlushLoad) {
    store_test::TempFolder dir;
    Shown shown;
    auto store = thread::start(dir.path(), true, shown.ui());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->catalog_folder(), dir / "Catalog");
    fs::create_directories(dir / "photos");
    const auto photo = dir / "photos" / "a.jpg";
    store_test::write_bytes(photo, "pixels");

    EXPECT_FALSE(load_edit(*store, photo));
    const auto other = store->clone();
    save_edit(*store, photo, rated(2));
    save_edit(other, photo, rated(4));
    EXPECT_TRUE(flush(*store, 10));
    EXPECT_EQ(load_edit(other, photo).value().rating, 4);
    // The switch was set first thing: the folder file holds the later save.
    EXPECT_NE(store_test::read_bytes(dir / "photos" / ".vantrel").find("\"rating\": 4"), std::string::npos);

    save_history(*store, photo, store_test::stored_history(2));
    EXPECT_EQ(load_history(*store, photo).value(), store_test::stored_history(2));
    // A history the thread writes out itself is stored as the same text.
    save_history(*store, photo, store_test::counted_history(3));
    EXPECT_EQ(load_history(*store, photo).value(), store_test::stored_history(3));
    EXPECT_FALSE(load_history(*store, dir / "photos" / "missing.jpg"));

    // A reply nobody waits for is dropped and the thread goes on.
    {
        auto [reply, answer] = base::reply<std::optional<Edit>>();
        (void)answer;
    }
    auto [reply, answer] = base::reply<std::optional<Edit>>();
    { auto dropped = std::move(answer); }
    EXPECT_TRUE(store->send(StoreRequest{StoreRequest::Load{photo, std::move(reply)}}));
    EXPECT_TRUE(flush(*store, 10));
    EXPECT_TRUE(shown.notices.empty());
    EXPECT_TRUE(shown.take_statuses().empty());
}

TEST(EditStoreThread, WithoutACatalogSavesAreReportedAndFlushSaysSo) {
    store_test::TempFolder dir;
    store_test::write_bytes(dir / "Catalog", "a file where the folder should be");
    Shown shown;
    base::log::Capture log;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels");

    EXPECT_FALSE(load_edit(*store, photo));
    EXPECT_FALSE(load_history(*store, photo));
    EXPECT_TRUE(flush(*store, 10));
    ASSERT_EQ(shown.notices.size(), 1u);
    EXPECT_TRUE(shown.notices[0].starts_with("Edits can't be saved|The edit catalog couldn't be opened: couldn't create "))
        << shown.notices[0];
    EXPECT_TRUE(log.contains("vantrel_store::thread", "Edit catalog unavailable: "));

    save_edit(*store, photo, rated(1));
    EXPECT_FALSE(flush(*store, 10));
    const auto statuses = shown.take_statuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(statuses[0].starts_with(fmt::format("Couldn't save the edit of {}: couldn't create ", photo.string())))
        << statuses[0];
    EXPECT_TRUE(log.contains("vantrel::editor::edits", "Couldn't save the edit of"));
    // The save waits for a catalog: the next flush still says it isn't in.
    EXPECT_FALSE(flush(*store, 10));

    // The flush at quit keeps the waiting save outside the catalog's folder.
    const auto ack = thread::flush_at_quit(store);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->rescued, 1u);
    EXPECT_EQ(ack->waiting, 0u);
    EXPECT_TRUE(log.contains("vantrel_store::catalog", "Kept 1 edit that couldn't be saved in "));
}

TEST(EditStoreThread, FailedSavesCountAsLostFolderFileFailuresDont) {
    store_test::TempFolder dir;
    Shown shown;
    auto store = thread::start(dir.path(), true, shown.ui());
    ASSERT_TRUE(store);
    save_edit(*store, dir / "missing.jpg", rated(1));
    EXPECT_FALSE(flush(*store, 10));
    // A photo that is gone and was never known by its content can't be keyed: its edit is lost, and said so.
    auto statuses = shown.take_statuses();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_TRUE(statuses[0].starts_with(fmt::format("Couldn't save the edit of {}: couldn't read ",
                                                    (dir / "missing.jpg").string())));
    EXPECT_EQ(statuses[1], fmt::format("The edit of {} is lost: its file is gone, and the catalog never knew it, so "
                                       "nothing can name it",
                                       (dir / "missing.jpg").string()));

    // The edit reaches the catalog but not the folder: told once, and nothing is lost.
    fs::create_directories(dir / "photos" / ".vantrel" / "x");
    const auto photo = dir / "photos" / "a.jpg";
    store_test::write_bytes(photo, "pixels");
    save_edit(*store, photo, rated(3));
    save_edit(*store, photo, rated(4));
    EXPECT_TRUE(flush(*store, 10));
    statuses = shown.take_statuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(statuses[0].starts_with("The edit is saved in the catalog, but not in the photo's folder: couldn't "))
        << statuses[0];
    EXPECT_EQ(load_edit(*store, photo).value().rating, 4);
    set_keep_edits_in_folders(*store, true);
    save_edit(*store, photo, rated(5));
    EXPECT_TRUE(flush(*store, 10));
    EXPECT_EQ(shown.take_statuses().size(), 1u);
}

TEST(EditStoreThread, AFailingRequestDoesntEndTheThread) {
    store_test::TempFolder dir;
    base::log::Capture log;
    auto store = thread::start(dir.path(), false, {});
    ASSERT_TRUE(store);
    store->send(StoreRequest{StoreRequest::Run{[](auto&) { throw std::bad_alloc(); }}});
    EXPECT_TRUE(flush(*store, 10));
    EXPECT_TRUE(log.contains("vantrel_store::thread", "A catalog request failed: "));
}

TEST(EditStoreThread, GoneThreadAnswersAtOnce) {
    auto [sender, receiver] = base::channel<StoreRequest>();
    { auto gone = std::move(receiver); }
    EditStore store(std::move(sender), "/nowhere");
    EXPECT_FALSE(load_edit(store, "/p.jpg"));
    EXPECT_FALSE(load_history(store, "/p.jpg"));
    EXPECT_FALSE(flush(store, std::numeric_limits<std::uint64_t>::max()));
    save_edit(store, "/p.jpg", rated(1));
    set_keep_edits_in_folders(store, true);
}

TEST(EditStoreThread, FlushDeadlines) {
    store_test::TempFolder dir;
    auto store = thread::start(dir.path(), false, {});
    ASSERT_TRUE(store);
    ASSERT_TRUE(flush(*store, 10));
    std::promise<void> release;
    store->send(StoreRequest{StoreRequest::Run{[gate = release.get_future()](auto&) mutable { gate.wait(); }}});
    EXPECT_FALSE(flush(*store, 0, 20'000'000));
    // Limits whose deadline doesn't fit the clock wait without one.
    constexpr std::uint64_t max_seconds = std::numeric_limits<std::int64_t>::max() / 1'000'000'000;
    const std::pair<std::uint64_t, std::uint32_t> limits[] = {
        {std::numeric_limits<std::uint64_t>::max(), 0}, {max_seconds, 999'999'999}, {max_seconds - 1, 0}};
    std::vector<std::future<bool>> waiting;
    for (const auto& [seconds, nanos] : limits)
        waiting.push_back(std::async(std::launch::async, [&store, s = seconds, n = nanos] { return flush(*store, s, n); }));
    for (auto& w : waiting) EXPECT_EQ(w.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    for (auto& w : waiting) EXPECT_TRUE(w.get());
}

TEST(EditStoreThread, StartWithoutConfigurationFolder) {
    base::log::Capture log;
    EXPECT_FALSE(thread::start(std::nullopt, true, {}));
    EXPECT_TRUE(log.contains("vantrel::editor::edits", "No folder for the edit catalog: edits aren't kept"));
    thread::flush_at_quit(std::nullopt);
}

TEST(EditStoreThread, OpenNotices) {
    store_test::TempFolder dir;
    auto catalog = catalog::Catalog::open(dir.path());
    ASSERT_TRUE(catalog);
    EXPECT_FALSE(thread::open_notice(&*catalog));
    catalog->journal_records_added = 3;
    catalog->recovery = catalog::RecoveryReport{"/c/VANTReL.damaged-1.vrlcatalog", "file is not a database",
                                                fs::path("/c/Backups/session-x.vrlcatalog"), {}};
    auto notice = thread::open_notice(&*catalog).value();
    EXPECT_EQ(notice.title, "Edits restored");
    EXPECT_EQ(notice.text,
              "The catalog was damaged (the file can no longer be read as a catalog) and has been restored from its backup "
              "session-x.vrlcatalog, plus the 3 edits saved since. The damaged file was kept as "
              "/c/VANTReL.damaged-1.vrlcatalog.");
    catalog->recovery->restored_from.reset();
    EXPECT_NE(thread::open_notice(&*catalog)->text.find("restored from scratch (no intact backup was found), plus"),
              std::string::npos);
    // Nothing saved since: no count of none.
    catalog->journal_records_added = 0;
    EXPECT_EQ(thread::open_notice(&*catalog)->text.find("plus"), std::string::npos);
    // A catalog read without its log says so, and promises nothing of its newest edits.
    {
        thread::OpenReport report{&*catalog, std::string("disk full"), {}};
        auto recovery = std::exchange(catalog->recovery, std::nullopt);
        catalog->read_only = catalog->read_without_log = true;
        EXPECT_EQ(thread::open_notice(report)->text,
                  "The edit catalog couldn't be opened: disk full. Only its file could be read, without its log: the "
                  "newest saved edits may not show, and an edit made meanwhile never replaces a saved one. New edits "
                  "are kept in memory, and it is opened again every few seconds.");
        catalog->read_only = catalog->read_without_log = false;
        catalog->recovery = std::move(recovery);
    }
    auto failed = thread::open_notice(std::unexpected(base::Error("no", base::Error("cause"))));
    EXPECT_EQ(failed->title, "Edits can't be saved");
    EXPECT_EQ(failed->text,
              "The edit catalog couldn't be opened: no: cause. Photos show without their saved edits until it opens, "
              "and an edit made meanwhile never replaces a saved one.");

    // One notice says everything the open found, titled by the most important.
    catalog->journal_records_added = 1;
    catalog->recovery->salvaged = 4;
    catalog->backup_problem = "only 608 KB are free";
    catalog->backup_problem_is_news = true;
    catalog->disk_full = "the catalog's disk is full (12 KB free)";
    catalog->damage_found = "integrity_check: row 3 missing from index";
    auto all = thread::open_notice(&*catalog).value();
    EXPECT_EQ(all.title, "Edits restored");
    EXPECT_EQ(all.text,
              "The catalog was damaged (the file can no longer be read as a catalog) and has been restored from scratch (no intact backup "
              "was found), with 4 edits read back from the damaged file, plus the 1 edit saved since. The damaged "
              "file was kept as /c/VANTReL.damaged-1.vrlcatalog.\n\n"
              "The catalog file has damage: a check of the file found a damaged part in it. It stays in "
              "use, so its edits show and new ones are saved; the edit journal and the last backup that passed the "
              "check are kept until the check passes again. To go back to that backup, use “Restore from a backup” "
              "in the settings.\n\n"
              "The catalog's disk is full (12 KB free): edits can't be saved until there is room. They are kept in "
              "memory and tried again with every change; closing the window asks first while edits wait, and at any "
              "quit they are kept in a rescue file, if a disk has room for it, and saved by the next start.");
    catalog->recovery.reset();
    catalog->damage_found.reset();
    EXPECT_EQ(thread::open_notice(&*catalog)->title, "Edits can't be saved");
    // A backup that couldn't be made takes no notice: the edits are saved (its status is said once).
    catalog->disk_full.reset();
    EXPECT_FALSE(thread::open_notice(&*catalog));
    EXPECT_EQ(thread::backup_status(*catalog), "No backup could be made: only 608 KB are free. Edits are still saved");
    catalog->backup_problem_is_news = false;
    EXPECT_FALSE(thread::backup_status(*catalog));
    thread::OpenReport report{&*catalog, std::nullopt, {}};
    report.rescued.edits = 1;
    report.rescued.saved_files = {"/d/rescued-1.vrledits"};
    catalog->backup_problem.reset();
    EXPECT_EQ(thread::open_notice(report)->text,
              "1 edit that couldn't be saved when VANTReL last quit was kept in /d/rescued-1.vrledits and is saved in "
              "the catalog now.");
}

// A save that the disk refuses is not counted as saved: it waits, the photo loads with it, and
// it is written by the next save or by the flush at quit once there is room again.
TEST(EditStoreThread, FailedSavesWaitAndAreWrittenLater) {
    struct Case {
        const char* name;
        bool retried_by_next_save;
    };
    for (const Case c : {Case{"next save", true}, Case{"flush at quit", false}}) {
        store_test::TempFolder dir;
        Shown shown;
        auto store = thread::start(dir.path(), false, shown.ui());
        ASSERT_TRUE(store);
        const auto a = dir / "a.jpg", b = dir / "b.jpg";
        store_test::write_bytes(a, "pixels a");
        store_test::write_bytes(b, "pixels b");
        ASSERT_TRUE(flush(*store, 10));
        {
            std::vector<file_io::Fault> full;
            for (unsigned n = 1; n <= 40; ++n) full.push_back({file_io::Op::write, n, ENOSPC});
            file_io::FaultInjection disk_full(std::move(full));
            save_edit(*store, a, rated(2));
            EXPECT_FALSE(flush(*store, 10)) << c.name;
            EXPECT_FALSE(flush(*store, 10)) << c.name << ": still waiting";
            EXPECT_EQ(load_edit(*store, a).value().rating, 2) << c.name;
        }
        {
            std::scoped_lock lock(shown.mutex);
            ASSERT_EQ(shown.notices.size(), 1u) << c.name;
            EXPECT_TRUE(shown.notices[0].starts_with(fmt::format(
                "Edits can't be saved|Couldn't save the edit of {}: couldn't write the edit journal: No space", a.string())))
                << shown.notices[0];
        }
        EXPECT_EQ(shown.take_statuses().size(), 1u) << c.name;
        if (c.retried_by_next_save) save_edit(*store, b, rated(3));
        EXPECT_TRUE(flush(*store, 10)) << c.name;
        EXPECT_EQ(shown.take_statuses().back(), "1 edit that couldn't be saved is saved now") << c.name;
        // Written to the catalog itself: it is there after the thread let go of it.
        store.reset();
        for (int i = 0; i < 200; ++i) {
            auto reopened = catalog::Catalog::open(dir / "Catalog");
            if (!reopened) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            std::optional<catalog::Store> slot(std::move(*reopened));
            EXPECT_EQ(catalog::Catalog::load_edit(*slot, a).value().value().rating, 2) << c.name;
            break;
        }
    }
}

// A catalog that can't be opened for writing (read-only file system, full disk) is read instead:
// the photos show their edits, saves wait, and the open is tried again with the next save.
TEST(EditStoreThread, AnUnwritableCatalogIsReadAndOpenedAgainWhenItCanBe) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case {
        const char* name;
        bool read_only;  // else full
    };
    for (const Case c : {Case{"read-only file system", true}, Case{"full disk", false}}) {
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "config", "size=2m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const auto a = dir / "a.jpg", b = dir / "b.jpg";
        store_test::write_bytes(a, "pixels a");
        store_test::write_bytes(b, "pixels b");
        {
            // The files as a session that never closed its catalog leaves them: the edit in the log.
            const auto database = dir / "config" / "Catalog" / "VANTReL.vrlcatalog";
            std::optional<catalog::Store> slot(catalog::Catalog::open(dir / "config" / "Catalog").value());
            ASSERT_TRUE(catalog::Catalog::save_edit(*slot, a, rated(3)));
            fs::copy_file(database, dir / "db");
            fs::copy_file(fs::path(database.string() + "-wal"), dir / "wal");
            slot.reset();
            fs::copy_file(dir / "db", database, fs::copy_options::overwrite_existing);
            fs::copy_file(dir / "wal", fs::path(database.string() + "-wal"), fs::copy_options::overwrite_existing);
        }
        if (c.read_only)
            ASSERT_TRUE(tmpfs.remount_read_only());
        else
            store_test::fill_up(dir / "config" / "filler");

        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(store);
        const auto loaded = load_edit(*store, a);
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->rating, 3) << c.name;
        save_edit(*store, b, rated(4));
        EXPECT_FALSE(flush(*store, 10)) << c.name;
        EXPECT_EQ(load_edit(*store, b).value().rating, 4) << c.name;
        {
            // A full disk still opens the catalog for writing, without a backup.
            std::scoped_lock lock(shown.mutex);
            ASSERT_FALSE(shown.notices.empty()) << c.name;
            // A full disk is said by the start, and the save that then fails says no more in a notice.
            const char* first = c.read_only ? "Edits can't be saved|The edit catalog couldn't be opened: "
                                            : "Edits can't be saved|The catalog's disk is full (";
            EXPECT_TRUE(shown.notices[0].starts_with(first)) << shown.notices[0];
            if (!c.read_only) { EXPECT_EQ(shown.notices.size(), 1u); }
        }

        if (c.read_only)
            ASSERT_TRUE(tmpfs.remount_read_write());
        else
            fs::remove(dir / "config" / "filler");
        save_edit(*store, a, rated(5));
        EXPECT_TRUE(flush(*store, 10)) << c.name;
        EXPECT_EQ(load_edit(*store, a).value().rating, 5) << c.name;
        EXPECT_EQ(load_edit(*store, b).value().rating, 4) << c.name;
        // Written, not only held: the catalog has both once the thread lets go of it.
        store.reset();
        std::optional<catalog::Catalog> reopened;
        for (int i = 0; i < 200 && !reopened; ++i) {
            if (auto r = catalog::Catalog::open(dir / "config" / "Catalog"))
                reopened = std::move(*r);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(reopened) << c.name;
        std::optional<catalog::Store> slot(std::move(*reopened));
        EXPECT_EQ(catalog::Catalog::load_edit(*slot, b).value().value().rating, 4) << c.name;
    }
}

namespace {

using test_support::EnvVar;

// The answer to the window's question before it quits.
FlushAck waiting_now(const EditStore& store) {
    std::promise<FlushAck> promise;
    auto answer = promise.get_future();
    EXPECT_TRUE(ask_waiting(store, [&promise](const FlushAck& ack) { promise.set_value(ack); }));
    return answer.get();
}

// Polls without an event loop (the store tests have none), the limit stretched for loaded machines.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Quitting while the catalog's disk is still full: the window's question hears how many edits
// wait and why; the quit keeps them in the first place that takes them (the data folder, the
// photo folder's file when edits are kept in folders, the temporary folder, and a photo folder
// only as the last place otherwise); the next start saves them and says where they were.
TEST(EditStoreThread, QuitOnAStillFullDiskKeepsTheEdits) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case {
        const char* name;
        bool data_full, photos_full, tmp_full;
        bool keep_in_folders;
        const char* kept_in;  // the folder whose file took them
    };
    for (const Case c : {Case{"data folder", false, false, false, false, "data"},
                         Case{"photo folder, edits kept in folders", true, false, false, true, "photos"},
                         Case{"temporary folder before a photo folder", true, false, false, false, "tmp"},
                         Case{"photo folder as the last place", true, false, true, false, "photos"},
                         Case{"temporary folder", true, true, false, true, "tmp"}}) {
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "full", "size=2m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const auto config = dir / "full" / "config";
        const auto data = c.data_full ? dir / "full" / "data" : dir / "data";
        const auto photos = c.photos_full ? dir / "full" / "photos" : dir / "photos";
        const auto tmp = c.tmp_full ? dir / "full" / "tmp" : dir / "tmp";
        fs::create_directories(photos);
        fs::create_directories(tmp);
        const EnvVar data_home("XDG_DATA_HOME", data.string());
        const EnvVar temporary("TMPDIR", tmp.string());
        const auto a = photos / "a.jpg", b = photos / "b.jpg";
        store_test::write_bytes(a, "pixels a");
        store_test::write_bytes(b, "pixels b");
        {
            Shown shown;
            auto store = thread::start(config, c.keep_in_folders, shown.ui());
            ASSERT_TRUE(store);
            ASSERT_TRUE(flush(*store, 10));
            store_test::fill_up(dir / "full" / "filler");
            save_edit(*store, a, rated(2));
            save_edit(*store, b, rated(3));
            EXPECT_FALSE(flush(*store, 10)) << c.name;
            const auto asked = waiting_now(*store);
            EXPECT_EQ(asked.waiting, 2u) << c.name;
            EXPECT_NE(asked.cause.find("No space left on device"), std::string::npos) << asked.cause;
            EXPECT_TRUE(asked.would_be_lost.empty()) << c.name;
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit) << c.name;
            EXPECT_EQ(quit->rescued, 2u) << c.name;
            EXPECT_EQ(quit->waiting, 0u) << c.name;
            ASSERT_FALSE(quit->rescued_to.empty()) << c.name;
            const auto where = (c.kept_in == std::string("data") ? data : c.kept_in == std::string("photos") ? photos : tmp).string();
            EXPECT_TRUE(quit->rescued_to.front().starts_with(where)) << c.name << ": " << quit->rescued_to.front();
        }
        fs::remove(dir / "full" / "filler");

        Shown shown;
        auto store = thread::start(config, c.keep_in_folders, shown.ui());
        ASSERT_TRUE(store);
        EXPECT_EQ(load_edit(*store, a).value().rating, 2) << c.name;
        EXPECT_EQ(load_edit(*store, b).value().rating, 3) << c.name;
        ASSERT_TRUE(flush(*store, 10));
        std::scoped_lock lock(shown.mutex);
        // The small disk has no room for a backup, which the open says too.
        ASSERT_EQ(shown.notices.size(), 1u) << c.name;
        if (c.kept_in == std::string("photos")) {
            // With every other disk full the note of where they went is only a file's name.
            const auto file = c.tmp_full ? std::string("their .vantrel files") : (photos / ".vantrel").string();
            EXPECT_TRUE(shown.notices[0].starts_with("Edits kept from the last quit|2 edits that couldn't be saved "
                                                     "when VANTReL last quit were kept in the photos' own folders (" +
                                                     file + ")"))
                << shown.notices[0];
        } else {
            EXPECT_TRUE(shown.notices[0].starts_with("Edits saved from the last quit|2 edits that couldn't be saved "
                                                     "when VANTReL last quit were kept in "))
                << shown.notices[0];
        }
        EXPECT_TRUE(files_in(tmp).empty()) << c.name;
        EXPECT_TRUE(files_in(data).empty()) << c.name;
    }
}

// A photo shown without its saved edit (the catalog couldn't be read) and changed meanwhile:
// once the catalog opens, the saved edit stays and the change becomes the next step of its
// history.
TEST(EditStoreThread, BlindEditsNeverReplaceSavedOnes) {
    store_test::TempFolder dir;
    const auto photo = dir / "p.jpg";
    store_test::write_bytes(photo, "pixels");
    const auto exposed = [](float ev) {
        Edit e;
        e.develop.exposure = ev;
        return e;
    };
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(dir / "elsewhere" / "Catalog").value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photo, exposed(2.05f)));
    }
    fs::create_directories(dir / "config");
    store_test::write_bytes(dir / "config" / "Catalog", "not a folder");
    Shown shown;
    auto store = thread::start(dir / "config", false, shown.ui());
    ASSERT_TRUE(store);
    EXPECT_FALSE(load_edit(*store, photo));
    save_edit(*store, photo, exposed(1.1f));
    EXPECT_FALSE(flush(*store, 10));

    fs::remove(dir / "config" / "Catalog");
    fs::rename(dir / "elsewhere" / "Catalog", dir / "config" / "Catalog");
    EXPECT_TRUE(flush(*store, 10));
    EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 2.05f);
    const auto history = vantrel_core::edit::EditHistory::from_json(load_history(*store, photo).value().json).value();
    ASSERT_EQ(history.steps().size(), 2u);
    EXPECT_EQ(history.current(), 0u);
    EXPECT_EQ(history.steps()[0].edit.develop.exposure, 2.05f);
    EXPECT_EQ(history.steps()[1].edit.develop.exposure, 1.1f);
    const auto statuses = shown.take_statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                        "The saved edit of p.jpg couldn't be read when it was changed: the saved edit is kept, and the "
                        "change is the next step of its history (Redo)"),
              statuses.end());
}

// Damaged edits restored by a run of loads are told in one notice, not one pill after another.
TEST(EditStoreThread, DamagedEditRestoresAreToldTogether) {
    store_test::TempFolder dir;
    const auto a = dir / "a.jpg", b = dir / "b.jpg";
    store_test::write_bytes(a, "pixels a");
    store_test::write_bytes(b, "pixels b");
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(dir / "Catalog").value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, a, rated(1)));
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, b, rated(2)));
    }
    // An open backs them up; then their stored texts are spoiled.
    { ASSERT_TRUE(catalog::Catalog::open(dir / "Catalog")); }
    store_test::run_sql(dir / "Catalog" / "VANTReL.vrlcatalog", "UPDATE photos SET edit = 'spoiled';");
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);
    std::promise<void> release;
    store->send(StoreRequest{StoreRequest::Run{[gate = release.get_future()](auto&) mutable { gate.wait(); }}});
    auto [reply_a, answer_a] = base::reply<std::optional<Edit>>();
    auto [reply_b, answer_b] = base::reply<std::optional<Edit>>();
    store->send(StoreRequest{StoreRequest::Load{a, std::move(reply_a)}});
    store->send(StoreRequest{StoreRequest::Load{b, std::move(reply_b)}});
    release.set_value();
    EXPECT_EQ(answer_a.wait().value().value().rating, 1);
    EXPECT_EQ(answer_b.wait().value().value().rating, 2);
    ASSERT_TRUE(spin_until([&] {
        std::scoped_lock lock(shown.mutex);
        return !shown.notices.empty();
    }));
    std::scoped_lock lock(shown.mutex);
    ASSERT_EQ(shown.notices.size(), 1u);
    EXPECT_TRUE(shown.notices[0].starts_with("2 damaged edits restored|The saved edit of ")) << shown.notices[0];
    EXPECT_NE(shown.notices[0].find(a.string()), std::string::npos);
    EXPECT_NE(shown.notices[0].find(b.string()), std::string::npos);
    EXPECT_TRUE(shown.statuses.empty());
}

// A catalog still held by a program that is quitting is waited for, not given up on.
TEST(EditStoreThread, WaitsForACatalogHeldByAQuittingProgram) {
    store_test::TempFolder dir;
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels");
    std::optional<catalog::Store> quitting(catalog::Catalog::open(dir / "Catalog").value());
    ASSERT_TRUE(catalog::Catalog::save_edit(*quitting, photo, rated(4)));
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    quitting.reset();
    EXPECT_EQ(load_edit(*store, photo).value().rating, 4);
    std::scoped_lock lock(shown.mutex);
    EXPECT_TRUE(shown.notices.empty()) << shown.notices.front();
}

// A session that could only read its catalog keeps the photos' histories along with their
// edits: kept at quit, written by the next start.
TEST(EditStoreThread, AReadOnlySessionKeepsItsHistories) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels");
    { ASSERT_TRUE(catalog::Catalog::open(dir / "config" / "Catalog")); }
    ASSERT_TRUE(tmpfs.remount_read_only());
    {
        auto store = thread::start(dir / "config", false, {});
        ASSERT_TRUE(store);
        save_edit(*store, photo, rated(3));
        save_history(*store, photo, store_test::stored_history(4));
        // Not in the catalog, but the photo shows it.
        EXPECT_EQ(load_history(*store, photo), store_test::stored_history(4));
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->rescued, 1u);
    }
    ASSERT_TRUE(tmpfs.remount_read_write());
    auto store = thread::start(dir / "config", false, {});
    ASSERT_TRUE(store);
    EXPECT_EQ(load_edit(*store, photo).value().rating, 3);
    EXPECT_EQ(load_history(*store, photo), store_test::stored_history(4));
}

// A FIFO in the place of a catalog file or of a rescue file never holds the store: the start ends
// and says what it found, a flush is acknowledged, and the saved edit still shows.
TEST(EditStoreThread, AFifoInAFilesPlaceNeverHoldsTheStore) {
    for (const auto* name : {"VANTReL.vrlcatalog", "VANTReL.vrlcatalog-wal", "edits.journal", "history.journal",
                             "a rescue file"}) {
        SCOPED_TRACE(name);
        store_test::TempFolder dir;
        const auto config = dir / "config";
        const auto photo = dir / "a.jpg";
        store_test::write_bytes(photo, "pixels a");
        fs::path in_place = config / "Catalog" / name;
        {
            catalog::Store slot(catalog::Catalog::open(config / "Catalog").value());
            ASSERT_TRUE(catalog::Catalog::save_edit(slot, photo, rated(3)));
            if (name == std::string("a rescue file")) {
                const auto places = catalog::rescue_file::places_for(config / "Catalog");
                const catalog::rescue_file::Entry kept{store_test::record("k", 5), std::nullopt, 0, false};
                ASSERT_EQ(catalog::rescue_file::keep({kept}, places).entries, 1u);
                in_place = catalog::rescue_file::find(places).at(0);
            }
        }
        fs::remove(in_place);
        ASSERT_EQ(::mkfifo(in_place.c_str(), 0600), 0);
        Shown shown;
        auto store = thread::start(config, false, shown.ui());
        ASSERT_TRUE(flush(*store, 10));
        EXPECT_EQ(load_edit(*store, photo).value_or(Edit()).rating, 3);
        EXPECT_FALSE(shown.all().empty());
        EXPECT_TRUE(fs::is_fifo(in_place) || name == std::string("VANTReL.vrlcatalog") ||
                    name == std::string("VANTReL.vrlcatalog-wal"));
    }
}

// A folder in the catalog file's place is moved aside with what it holds, and the start shows
// the saved edits from the backup and journal and says so.
TEST(EditStoreThread, AFolderInTheCatalogsPlaceIsRecovered) {
    store_test::TempFolder dir;
    const auto config = dir / "config";
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels a");
    {
        catalog::Store slot(catalog::Catalog::open(config / "Catalog").value());
        ASSERT_TRUE(catalog::Catalog::save_edit(slot, photo, rated(3)));
    }
    const auto in_place = config / "Catalog" / "VANTReL.vrlcatalog";
    fs::remove(in_place);
    fs::create_directory(in_place);
    store_test::write_bytes(in_place / "note.txt", "kept");
    Shown shown;
    auto store = thread::start(config, false, shown.ui());
    ASSERT_TRUE(store);
    ASSERT_TRUE(flush(*store, 10));
    EXPECT_EQ(load_edit(*store, photo).value_or(Edit()).rating, 3);
    EXPECT_NE(shown.all().find("Edits restored|The catalog was damaged"), std::string::npos) << shown.all();
    EXPECT_TRUE(fs::is_regular_file(in_place));
    std::size_t kept = 0;
    for (const auto& e : fs::directory_iterator(config / "Catalog"))
        if (e.is_directory() && fs::exists(e.path() / "note.txt")) ++kept;
    EXPECT_EQ(kept, 1u);
}

// A journal line too long to be read is said in the start's notice, and the journal that held
// it is kept.
TEST(EditStoreThread, AJournalLineOverTheCapIsSaidAtTheStart) {
    store_test::TempFolder dir;
    const auto config = dir / "config";
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels a");
    {
        catalog::Store slot(catalog::Catalog::open(config / "Catalog").value());
        ASSERT_TRUE(catalog::Catalog::save_edit(slot, photo, rated(3)));
    }
    const auto journal = config / "Catalog" / "edits.journal";
    fs::resize_file(journal, fs::file_size(journal) + catalog::max_journal_line_bytes + 1);
    Shown shown;
    auto store = thread::start(config, false, shown.ui());
    ASSERT_TRUE(store);
    EXPECT_EQ(load_edit(*store, photo).value_or(Edit()).rating, 3);
    // A journal this large is taken in once the first photo has shown.
    const auto kept = journal.string() + ".damaged";
    const auto said = "Edits can't be read|1 line of the edit journal is longer than the 128 MiB a line may hold, so "
                      "the edit it held isn't taken in; the rest of the journal is. The journal is kept as " +
                      kept + ".";
    for (int i = 0; i < 600 && shown.all().find(said) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(flush(*store, 10));
    EXPECT_NE(shown.all().find(said), std::string::npos) << shown.all();
    EXPECT_TRUE(fs::is_regular_file(kept));
}

namespace {

// An edit rated 3 whose mask holds a side × side fill of noise.
Edit noise_fill_edit(std::uint32_t side) {
    using namespace vantrel_core::edit;
    std::vector<std::uint8_t> pixels(std::size_t{side} * side);
    std::uint32_t x = 12345;
    for (auto& p : pixels) p = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    Mask mask;
    mask.id = 1;
    mask.kind = MaskKind::Subject;
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{*Fill::make(side, side, std::move(pixels))}));
    Edit edit = rated(3);
    edit.masks.push_back(std::move(mask));
    return edit;
}

const vantrel_core::edit::Fill& fill_of(const Edit& edit) {
    return std::get<vantrel_core::edit::Fill>(edit.masks.at(0).paint.at(0)->value);
}

}  // namespace

// The thread reads a stored edit's fills only to their headers and hands their text over: the
// asker inflates them on its own thread, so that a large fill holds up no save and no quit. One
// whose fill doesn't inflate is judged by the thread as every stored edit is.
TEST(EditStoreThread, AStoredFillIsInflatedByItsAskerNotTheThread) {
    store_test::TempFolder dir;
    const auto photo = dir / "a.jpg";
    const auto damaged = dir / "b.jpg";
    store_test::write_bytes(photo, "pixels a");
    store_test::write_bytes(damaged, "pixels b");
    const auto edit = noise_fill_edit(512);
    const auto text = edit.to_compact_json();
    {
        auto catalog = catalog::Catalog::open(dir / "Catalog").value();
        ASSERT_TRUE(catalog.put(store_test::record(catalog.fingerprint_of(photo).value(), 1, text)).has_value());
        // The fill's deflate data broken past its header.
        auto broken = text;
        const auto png = broken.find("\"png\":\"") + 7;
        const auto end = broken.find('"', png);
        ASSERT_GT(end, png + 2000);
        for (std::size_t i = png + (end - png) / 2; i < png + (end - png) / 2 + 64; ++i) broken[i] = 'A';
        ASSERT_TRUE(catalog.put(store_test::record(catalog.fingerprint_of(damaged).value(), 1, broken)).has_value());
    }
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);

    auto [reply, answer] = base::reply<ReadEdit>();
    ASSERT_TRUE(store->send(StoreRequest{StoreRequest::Read{photo, std::move(reply)}}));
    const auto read = answer.wait();
    ASSERT_TRUE(read && read->edit);
    EXPECT_EQ(read->edit->rating, 3);
    EXPECT_EQ(fill_of(*read->edit).pixels().size(), 1u) << "read to its header only";
    EXPECT_EQ(read->text, text);

    const auto whole = load_edit(*store, photo);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, edit);

    // Refused whole: shown as the thread shows an edit this build can't read, with its rating.
    const auto shown_damaged = load_edit(*store, damaged);
    ASSERT_TRUE(shown_damaged);
    EXPECT_EQ(shown_damaged->rating, 3);
    EXPECT_TRUE(shown_damaged->masks.empty());
    EXPECT_TRUE(unreadable_edit(*store, damaged));
    EXPECT_FALSE(unreadable_edit(*store, photo));
}

TEST(EditStoreThread, AStoredStrokeIsDecodedByItsAskerNotTheThread) {
    store_test::TempFolder dir;
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels a");
    Edit edit;
    {
        vantrel_core::edit::Stroke stroke;
        stroke.radius = 4;
        stroke.flow = 1;
        stroke.points = {{10, 20}, {30, 40}, {65535, 0}};
        vantrel_core::edit::Mask mask;
        mask.id = 1;
        mask.paint.push_back(std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{stroke}));
        edit.masks.push_back(std::move(mask));
    }
    const auto text = edit.to_compact_json();
    {
        auto catalog = catalog::Catalog::open(dir / "Catalog").value();
        ASSERT_TRUE(catalog.put(store_test::record(catalog.fingerprint_of(photo).value(), 1, text)).has_value());
    }
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);
    auto [reply, answer] = base::reply<ReadEdit>();
    ASSERT_TRUE(store->send(StoreRequest{StoreRequest::Read{photo, std::move(reply)}}));
    const auto read = answer.wait();
    ASSERT_TRUE(read && read->edit);
    EXPECT_EQ(read->text, text) << "the points are the asker's to decode";
    const auto whole = load_edit(*store, photo);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->masks, edit.masks);
}

// A quit asked while the start still takes in what an earlier run left (a rescued edit, a
// history in its journal) ends the open before those writes: their files keep all of it, what
// the user changed meanwhile is saved, and the next start takes the rest in.
TEST(EditStoreThread, AQuitDuringTheStartsTakeInLeavesItToItsFiles) {
    namespace rescue_file = catalog::rescue_file;
    for (const bool rescued : {true, false}) {
        SCOPED_TRACE(rescued ? "a rescued edit" : "a history in its journal");
        store_test::TempFolder dir;
        const auto folder = dir / "config" / "Catalog";
        const auto photo = dir / "p.jpg";
        const auto other = dir / "q.jpg";
        store_test::write_bytes(photo, "pixels");
        store_test::write_bytes(other, "other pixels");
        const auto history = store_test::stored_history(3);
        const auto places = rescue_file::places_for(folder);
        fs::path kept;  // the file that holds what the start takes in
        {
            auto opened = catalog::Catalog::open(folder).value();
            const auto key = opened.fingerprint_of(photo).value();
            if (rescued) {
                const rescue_file::Entry entry{
                    catalog::Record{key, "p.jpg", photo.string(), now_ms(), rated(4).to_compact_json()}, std::nullopt, 0,
                    false};
                ASSERT_EQ(rescue_file::keep({entry}, places).entries, 1u);
                kept = rescue_file::find(places).at(0);
            } else {
                ASSERT_TRUE(opened.history_journal.append({key, now_ms(), history.json}));
                kept = folder / catalog::history_journal_name;
            }
        }
        const auto bytes = store_test::read_bytes(kept);
        std::thread served;
        {
            auto [sender, receiver] = base::channel<StoreRequest>();
            EditStore store(std::move(sender), folder);
            // Asked before the open: it stops at its first step, wherever a later quit would.
            store.ask_to_quit();
            served = std::thread([receiver = std::move(receiver), folder, quit = store.quit_asked()]() mutable {
                thread::run(std::move(receiver), folder, {}, false, std::move(quit));
            });
            save_edit(store, other, rated(2));
            const auto ack = flush_for_quit(store, 30);
            EXPECT_TRUE(ack && ack->saves_lost == 0 && ack->waiting == 0);
            // Not taken in, and not waiting either: its file gives it again.
            if (rescued) EXPECT_FALSE(load_edit(store, photo));
            else EXPECT_FALSE(load_history(store, photo));
        }
        served.join();
        if (rescued) EXPECT_EQ(store_test::read_bytes(kept), bytes);
        else EXPECT_TRUE(store_test::read_bytes(kept).starts_with(bytes));

        auto store = thread::start(dir / "config", false, {});
        ASSERT_TRUE(store);
        EXPECT_EQ(load_edit(*store, other).value().rating, 2);
        if (rescued) {
            EXPECT_EQ(load_edit(*store, photo).value().rating, 4);
            EXPECT_TRUE(flush(*store, 10));
            EXPECT_TRUE(rescue_file::find(places).empty());
        } else {
            EXPECT_EQ(load_history(*store, photo).value().json, history.json);
        }
    }
}
