// Catalogs survive a SIGKILL anywhere: at named points and at random moments during saves.
#include "catalog_helpers.hpp"
#include "child_process.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/folder_file.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using store_test::Child;
using store_test::read_until;
using store_test::spawn_child;
using store_test::wait_for;

namespace {

// What every reopen after a kill must show.
void expect_sound(const fs::path& folder, const std::map<std::string, std::int64_t>& acknowledged, int round) {
    // Opening is part of the check: whatever recovery the kill made necessary runs here, and the
    // checks below look at its result.
    auto catalog = Catalog::open(folder);
    ASSERT_TRUE(catalog) << "round " << round << ": " << catalog.error().full();
    // A kill can cut short the one line being appended at that moment, so a single skipped line is
    // accepted; two would mean that finished lines were harmed.
    EXPECT_LE(catalog->damaged_lines_skipped, 1u) << "round " << round;
    EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check")) << "round " << round;
    for (const auto& [fingerprint, time] : acknowledged) {
        auto row = catalog->get(fingerprint);
        ASSERT_TRUE(row && *row) << "round " << round << ": lost " << fingerprint;
        // The row may be newer than the acknowledged time: the child can be killed after a put
        // went through but before it wrote the line that reports it.
        EXPECT_GE((*row)->updated_at, time) << "round " << round << ": " << fingerprint;
    }
    for (const auto& backup : list_backups(folder)) EXPECT_TRUE(backups::check_backup(backup)) << backup;
}

}  // namespace

// For each point, a child saves "after" into a prepared catalog and dies there; the reopened
// catalog must be intact and hold the rows of whichever file is then in place. Once
// "restore-renamed" is reached the backup has taken over, and as it was written before "after"
// existed, that row is gone.
TEST(Crash, NamedPoints) {
    struct Case {
        const char* point;
        bool restoring;
        bool after_survives;  // the save made just before the kill
    };
    const Case cases[] = {
        {"journal-appended", false, true},
        {"backup-vacuum", false, true},
        {"restore-copied", true, true},
        {"restore-side-files-removed", true, true},
        {"restore-journal-emptied", true, true},
        {"restore-renamed", true, false},
    };
    for (const auto& c : cases) {
        store_test::TempFolder dir;
        const auto folder = dir / "Catalog";
        const auto backup = dir / "saved.vrlcatalog";
        {
            // The inner scope closes this catalog before the child opens the same folder.
            auto catalog = Catalog::open(folder).value();
            // Put in before the backup is written, so this row must be found whether or not the
            // restore took effect.
            ASSERT_TRUE(catalog.put(store_test::record("before", 1)));
            // Enough rows that the copy takes a while.
            ASSERT_TRUE(catalog.connection.execute_batch("BEGIN;"));
            // The child's progress handler fires every 200 SQLite instructions and kills at its
            // 20th call, about 4000 instructions into the copy, which must still be running by
            // then.
            for (int i = 0; i < 3000; ++i)
                ASSERT_TRUE(upsert_record(catalog.connection, store_test::record(fmt::format("bulk{}", i), 1,
                                                                                 std::string(300, 'b'))));
            ASSERT_TRUE(catalog.connection.execute_batch("COMMIT;"));
            ASSERT_TRUE(backups::write_backup(catalog, backup));
        }
        std::vector<std::string> args{"point", folder.string(), c.point};
        if (c.restoring) args.push_back(backup.string());
        auto child = spawn_child(args);
        const int status = wait_for(child.pid);
        ::close(child.out);
        // A child that never reaches its point exits with 0, and one that fails exits with 2, so
        // only death by SIGKILL proves that the case was exercised.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.point << " status " << status;

        if (std::string_view(c.point) == "backup-vacuum") {
            // Killed inside the copy: a partial temporary file and its journal, never a partial backup.
            EXPECT_TRUE(fs::exists(dir / ".manual.vrlcatalog.tmp"));
            EXPECT_TRUE(fs::exists(dir / ".manual.vrlcatalog.tmp-journal"));
            EXPECT_FALSE(fs::exists(dir / "manual.vrlcatalog"));
        }
        auto catalog = Catalog::open(folder);
        ASSERT_TRUE(catalog) << c.point << ": " << catalog.error().full();
        EXPECT_TRUE(catalog->get("before").value()) << c.point;
        EXPECT_EQ(catalog->get("after").value().has_value(), c.after_survives) << c.point;
        EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check")) << c.point;
        for (const auto& b : list_backups(folder)) EXPECT_TRUE(backups::check_backup(b)) << c.point << " " << b;
    }
}

TEST(Crash, RandomKillsDuringSaves) {
    const char* env = std::getenv("VANTREL_CRASH_ROUNDS");
    const int rounds = env != nullptr ? std::atoi(env) : 50;
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<int> delay_ms(1, 60);
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    std::map<std::string, std::int64_t> acknowledged;
    // Counts acknowledged saves only, so the next child carries on from there: after 42 lines it
    // starts at 42, which is fingerprint fp12 (42 % 30).
    long counter = 0;
    int saves = 0;
    for (int round = 0; round < rounds; ++round) {
        auto child = spawn_child({"saves", folder.string(), std::to_string(counter)});
        // The delay runs from the spawn, so a short one can hit the child while it is still
        // opening the catalog.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(rng));
        std::string output = read_until(child.out, deadline);
        ::kill(child.pid, SIGKILL);
        const int status = wait_for(child.pid);
        // Lines written just before the kill are still in the pipe; they count as acknowledged
        // too.
        output += read_until(child.out, std::chrono::steady_clock::now() + std::chrono::seconds(1));
        ::close(child.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself, status " << status;
        std::istringstream lines(output);
        std::string fingerprint;
        std::int64_t time;
        while (lines >> fingerprint >> time) {
            // A fingerprint seen for the first time starts at 0, so its own time wins.
            acknowledged[fingerprint] = std::max(acknowledged[fingerprint], time);
            ++counter;
            ++saves;
        }
        expect_sound(folder, acknowledged, round);
        // A failed ASSERT in expect_sound leaves only that function, so the test has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
    RecordProperty("acknowledged_saves", saves);
    std::printf("%d kills, %d acknowledged saves, all found after reopening\n", rounds, saves);
}

// Two processes with catalogs of their own merge into one folder's edit file: readers always
// find one complete file, and no temporary file is left behind.
TEST(FolderFileProcesses, ConcurrentMergesAlwaysLeaveAParseableFile) {
    store_test::TempFolder dir;
    Child a = spawn_child({"merge", dir.path().string(), "a", "150"});
    Child b = spawn_child({"merge", dir.path().string(), "b", "150"});
    int reads = 0;
    int status_a = -1, status_b = -1;
    bool a_done = false, b_done = false;
    while (!a_done || !b_done) {
        // Until the first merge lands there may be no file, so only an error fails here; the read
        // after both children ended also demands content.
        auto file = folder_file::FolderFile::read(dir.path());
        ASSERT_TRUE(file) << file.error().full();
        ++reads;
        // With WNOHANG the result is 0 while the child runs and its pid once it has ended. The
        // flag prevents a second wait on a reaped child, which would return -1 and overwrite
        // nothing useful.
        if (!a_done) a_done = ::waitpid(a.pid, &status_a, WNOHANG) == a.pid;
        if (!b_done) b_done = ::waitpid(b.pid, &status_b, WNOHANG) == b.pid;
    }
    EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0) << read_until(a.out, std::chrono::steady_clock::now());
    EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);
    ::close(a.out);
    ::close(b.out);
    auto file = folder_file::FolderFile::read(dir.path());
    ASSERT_TRUE(file && *file);
    // Each child cycles through five names (i % 5), a0 to a4 or b0 to b4.
    EXPECT_GE((*file)->photos.size(), 5u);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), ".vantrel");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    // One read happens in any case; a second shows that reading went on while the children were at
    // work.
    EXPECT_GT(reads, 1);
}
