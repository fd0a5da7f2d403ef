// Sessions that end the way the program's do (killed, the catalog never closed), then lost or
// damaged files, clocks set forward or back, and catalogs that fail the full check: every edit
// put is still there after the next open, and what the open says matches what it did.
#include "catalog_helpers.hpp"
#include "records/edit/history/edit_history.hpp"
#include "child_process.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/run.hpp"
#include "store/time.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;

namespace {

constexpr std::int64_t year_ms = 366LL * 86'400'000;

// A session of the crash child: opens, puts `count` records "<tag>0"…, and is killed.
void session(const fs::path& folder, const std::string& tag, int count, std::int64_t shift = 0) {
    auto child = store_test::spawn_child({"puts", folder.string(), tag, std::to_string(count), std::to_string(shift)});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string said;
    while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
        said += store_test::read_until(child.out, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    ::kill(child.pid, SIGKILL);
    store_test::wait_for(child.pid);
    ::close(child.out);
    ASSERT_EQ(said, "ok\n") << tag;
}

void expect_all(Catalog& catalog, const std::vector<std::pair<std::string, int>>& put, const std::string& name) {
    for (const auto& [tag, count] : put)
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(catalog.get(fmt::format("{}{}", tag, i)).value()) << name << ": lost " << tag << i;
}

fs::path wal_of(const fs::path& folder) { return folder / "VANTReL.vrlcatalog-wal"; }

}  // namespace

TEST(LostFiles, AMissingEmptyOrDamagedFileCostsNoEdit) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* reason;  // empty: no recovery is needed, the journal holds what the log held
    };
    const auto truncate_to = [](const fs::path& p, std::uintmax_t size) { fs::resize_file(p, size); };
    const Case cases[] = {
        {"log deleted", [](const fs::path& f) { fs::remove(wal_of(f)); }, ""},
        {"log truncated", [&](const fs::path& f) { truncate_to(wal_of(f), fs::file_size(wal_of(f)) / 2); }, ""},
        {"log overwritten", [](const fs::path& f) { store_test::write_bytes(wal_of(f), std::string(8192, 'x')); },
         "its write-ahead log is damaged"},
        {"file emptied", [&](const fs::path& f) { truncate_to(f / "VANTReL.vrlcatalog", 0); }, "the catalog file is empty"},
        {"file deleted", [](const fs::path& f) { fs::remove(f / "VANTReL.vrlcatalog"); }, "the catalog file is missing"},
        {"file and log deleted",
         [](const fs::path& f) {
             fs::remove(f / "VANTReL.vrlcatalog");
             fs::remove(wal_of(f));
         },
         "the catalog file is missing"},
        {"file without tables",
         [](const fs::path& f) {
             fs::remove(f / "VANTReL.vrlcatalog");
             fs::remove(wal_of(f));
             store_test::run_sql(f / "VANTReL.vrlcatalog", "PRAGMA user_version = 1;");
         },
         "the catalog file has no tables"},
    };
    for (const auto& c : cases) {
        store_test::TempFolder dir;
        const auto folder = dir / "Catalog";
        // Two sessions: the first one's edits went through an open (journal emptied), the second's
        // are in the journal.
        session(folder, "a", 3);
        session(folder, "b", 3);
        ASSERT_TRUE(fs::exists(wal_of(folder))) << c.name;
        c.damage(folder);
        std::optional<Catalog> catalog;
        {
            auto opened = Catalog::open(folder);
            ASSERT_TRUE(opened) << c.name << ": " << opened.error().full();
            catalog = std::move(*opened);
        }
        expect_all(*catalog, {{"a", 3}, {"b", 3}}, c.name);
        ASSERT_EQ(catalog->recovery.has_value(), std::string_view(c.reason) != "") << c.name;
        if (!catalog->recovery) continue;
        EXPECT_EQ(catalog->recovery->reason, c.reason) << c.name;
        ASSERT_TRUE(catalog->recovery->restored_from) << c.name;
        // What it says: the backup and the 3 edits of the journal, no more.
        EXPECT_EQ(catalog->journal_records_added, 3u) << c.name;
        const auto notice = thread::open_notice(&*catalog).value();
        EXPECT_EQ(notice.title, "Edits restored");
        EXPECT_NE(notice.text.find(fmt::format("({}) and has been restored from its backup {}, plus the 3 edits saved since.",
                                               c.reason, catalog->recovery->restored_from->filename().string())),
                  std::string::npos)
            << c.name << ": " << notice.text;
        // Five ordinary restarts later nothing has been pruned away.
        catalog.reset();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(Catalog::open(folder)) << c.name;
        auto later = Catalog::open(folder);
        ASSERT_TRUE(later);
        expect_all(*later, {{"a", 3}, {"b", 3}}, c.name);
    }
}

// Backups follow a sequence that a clock can't reorder: the one an open made and the newest one of
// a catalog that passed the full check are never pruned, and the journal only goes once its
// backup exists.
TEST(LostFiles, ClocksAndFailedChecksNeverPruneTheBackupThatHoldsTheEdits) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> shifts;  // one session per shift
        bool fails_full_check = false;
    };
    const Case cases[] = {
        {"clock set back a year", {0, -year_ms, -year_ms, -year_ms, -year_ms, -year_ms, -year_ms}},
        {"clock set forward a year, then right", {0, year_ms, year_ms, 0, 0, 0, 0, 0, 0}},
        {"passes the quick check, fails the full one", {0, 0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        store_test::TempFolder dir;
        const auto folder = dir / "Catalog";
        std::vector<std::pair<std::string, int>> put;
        fs::path first_sound;
        for (std::size_t i = 0; i < c.shifts.size(); ++i) {
            const auto tag = fmt::format("s{}x", i);
            session(folder, tag, 2, c.shifts[i]);
            put.emplace_back(tag, 2);
            if (i == 0 && c.fails_full_check) {
                // An index whose declared columns no longer match its entries: only the full
                // check reads them.
                auto catalog = Catalog::open(folder).value();
                for (const auto& b : list_backups(folder))
                    if (b.filename().string().starts_with("session-") && b > first_sound) first_sound = b;
                ASSERT_TRUE(catalog.connection.execute_batch("CREATE INDEX by_path ON photos(path);"));
                catalog.connection = sqlite::Connection::open(":memory:", SQLITE_OPEN_READWRITE).value();
                store_test::run_sql(folder / "VANTReL.vrlcatalog",
                                    "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                    "'CREATE INDEX by_path ON photos(file_name)' WHERE name = 'by_path';");
            }
        }
        if (c.fails_full_check) {
            auto live = sqlite::Connection::open(folder / "VANTReL.vrlcatalog", SQLITE_OPEN_READONLY).value();
            ASSERT_TRUE(pragma_check(live, "quick_check")) << c.name;
            ASSERT_FALSE(pragma_check(live, "integrity_check")) << c.name;
            // The backup of the last open whose catalog passed the full check outlived the later opens.
            EXPECT_TRUE(fs::exists(first_sound)) << c.name << ": " << first_sound;
        }
        // The file is lost: the newest backup by sequence plus the journal bring every edit back.
        fs::remove(folder / "VANTReL.vrlcatalog");
        fs::remove(wal_of(folder));
        const ClockShift clock(c.shifts.back());
        auto catalog = Catalog::open(folder);
        ASSERT_TRUE(catalog) << c.name << ": " << catalog.error().full();
        ASSERT_TRUE(catalog->recovery) << c.name;
        expect_all(*catalog, put, c.name);
        const auto notice = thread::open_notice(&*catalog).value();
        EXPECT_NE(notice.text.find(fmt::format("plus the {} edits saved since", catalog->journal_records_added)),
                  std::string::npos);
    }
}

// Five Exposure steps and an Undo, committed the editor's way (edit and history together once the
// changes pause), in a session that is killed; then the log is lost. Every step comes back with
// its label and time, the undone one as the step to redo, whether one commit held all the steps
// (changes closer than the commit delay) or each step had a commit of its own.
TEST(LostFiles, HistoriesComeBackWholeWithoutTheLog) {
    struct Commits {
        const char* name;
        int gap_ms;
        int commit_delay_ms;
    };
    struct Loss {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Commits commits[] = {{"one commit for every step", 20, 300}, {"a commit per step", 150, 40}};
    const Loss losses[] = {
        {"log deleted", [](const fs::path& f) { fs::remove(wal_of(f)); }},
        // Damage: the catalog is rebuilt from its backup, and the journals are taken in after that.
        {"log overwritten", [](const fs::path& f) { store_test::write_bytes(wal_of(f), std::string(8192, 'x')); }},
    };
    for (const auto& loss : losses) {
        for (const auto& c : commits) {
            const auto name = fmt::format("{}, {}", loss.name, c.name);
            store_test::TempFolder dir;
            const auto photo = dir / "photo.jpg";
            store_test::write_bytes(photo, "pixels");
            const auto folder = dir / "config" / "Catalog";
            auto child = store_test::spawn_child({"history-steps", (dir / "config").string(), photo.string(),
                                                  std::to_string(c.gap_ms), std::to_string(c.commit_delay_ms)});
            std::string said;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // Killed once the commit after the last step is acknowledged.
            const auto done = [&] {
                const auto last = said.find("last step\n");
                const auto commit = last == std::string::npos ? last : said.find("committed ", last);
                return commit != std::string::npos && said.find('\n', commit) != std::string::npos;
            };
            while (!done() && std::chrono::steady_clock::now() < end)
                said += store_test::read_until(child.out, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
            ::kill(child.pid, SIGKILL);
            store_test::wait_for(child.pid);
            ::close(child.out);
            ASSERT_TRUE(done()) << name << ": " << said;
            const auto from = said.rfind("committed ") + std::string_view("committed ").size();
            const auto expected =
                vantrel_core::edit::EditHistory::from_json(said.substr(from, said.find('\n', from) - from)).value();
            ASSERT_EQ(expected.steps().size(), 6u) << name;
            ASSERT_EQ(expected.current(), 4u) << name;
            std::size_t commits_made = 0;
            for (auto at = said.find("committed "); at != std::string::npos; at = said.find("committed ", at + 1))
                ++commits_made;
            EXPECT_EQ(commits_made, c.gap_ms >= c.commit_delay_ms ? 6u : 1u) << name;

            loss.damage(folder);
            std::optional<Store> store(Catalog::open(folder).value());
            const auto fingerprint = store->catalog.fingerprint_of(photo).value();
            const auto stored = store->catalog.load_history(fingerprint).value();
            if (!stored) {
                ADD_FAILURE() << name << ": no history";
                continue;
            }
            const auto back = vantrel_core::edit::EditHistory::from_json(stored->json).value();
            EXPECT_EQ(back, expected) << name << ": " << stored->json;
            const auto edit = Catalog::load_edit(*store, photo).value();
            ASSERT_TRUE(edit) << name;
            EXPECT_EQ(edit->develop.exposure, 1.0f) << name;
        }
    }
}
