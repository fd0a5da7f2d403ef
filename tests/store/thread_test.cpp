// The edit-store thread on a real thread: order of requests, flush, and life without a catalog.
#include "base/log.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/file_io.hpp"
#include "catalog_helpers.hpp"
#include "history_helpers.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using vantrel_core::edit::Edit;

namespace {

struct Shown {
    std::mutex mutex;
    std::vector<std::string> notices;  // "title|text"
    std::vector<std::string> statuses;

    thread::Ui ui() {
        return {[this](std::string title, std::string text) {
                    std::scoped_lock lock(mutex);
                    notices.push_back(title + "|" + text);
                },
                [this](std::string text) {
                    std::scoped_lock lock(mutex);
                    statuses.push_back(std::move(text));
                }};
    }
    std::vector<std::string> take_statuses() {
        std::scoped_lock lock(mutex);
        return std::exchange(statuses, {});
    }
};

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
    EXPECT_EQ(shown.take_statuses(),
              std::vector<std::string>{fmt::format("Couldn't save the edit of {}: the catalog isn't open", photo.string())});
    EXPECT_TRUE(log.contains("vantrel::editor::edits", "Couldn't save the edit of"));
    // The save waits for a catalog: the next flush still says it isn't in.
    EXPECT_FALSE(flush(*store, 10));

    // Flush at quit logs the lost saves.
    thread::flush_at_quit(store);
    EXPECT_TRUE(log.contains("vantrel::editor::edits", "The edit catalog didn't finish saving"));
}

TEST(EditStoreThread, FailedSavesCountAsLostFolderFileFailuresDont) {
    store_test::TempFolder dir;
    Shown shown;
    auto store = thread::start(dir.path(), true, shown.ui());
    ASSERT_TRUE(store);
    save_edit(*store, dir / "missing.jpg", rated(1));
    EXPECT_FALSE(flush(*store, 10));
    auto statuses = shown.take_statuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(statuses[0].starts_with(fmt::format("Couldn't save the edit of {}: couldn't read ",
                                                    (dir / "missing.jpg").string())));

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
              "The catalog was damaged (file is not a database) and has been restored from its backup "
              "session-x.vrlcatalog, plus the 3 edits saved since. The damaged file was kept as "
              "/c/VANTReL.damaged-1.vrlcatalog.");
    catalog->recovery->restored_from.reset();
    EXPECT_NE(thread::open_notice(&*catalog)->text.find("restored from scratch (no intact backup was found), plus"),
              std::string::npos);
    auto failed = thread::open_notice(std::unexpected(base::Error("no", base::Error("cause"))));
    EXPECT_EQ(failed->title, "Edits can't be saved");
    EXPECT_EQ(failed->text, "The edit catalog couldn't be opened: no: cause.");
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
        EXPECT_EQ(shown.take_statuses().back(), "The edits that couldn't be saved are saved now") << c.name;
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
            std::scoped_lock lock(shown.mutex);
            ASSERT_FALSE(shown.notices.empty()) << c.name;
            EXPECT_TRUE(shown.notices[0].starts_with("Edits can't be saved|The edit catalog couldn't be opened: "))
                << shown.notices[0];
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
