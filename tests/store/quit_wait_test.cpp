// Kills while the store can't write: during the quit's wait for a store thread that is held (a
// catalog stuck on its disk), what the thread hasn't taken is kept from the wait's first moment,
// so a SIGKILL after the SIGTERM, at any point of the wait, loses nothing; and an edit made while
// the start waits for a catalog another process holds is kept through a kill as marks are. The
// next start takes it in.
#include "child_process.hpp"
#include "store/catalog/marks.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using test_support::EnvVar;

namespace quit_wait {

std::size_t rescue_files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->is_regular_file() && it->path().filename().string().find("note-room-") == std::string::npos ? 1 : 0;
    return n;
}

// The child's first line, read within the limit.
std::string first_line(int fd, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    char c = 0;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 || ::read(fd, &c, 1) != 1) break;
        text += c;
    }
    return text;
}

TEST(QuitWait, AKillDuringAHeldQuitLosesNothing) {
    struct Case {
        int hold_s;   // how long the thread is held
        int kill_s;   // SIGKILL this long after the SIGTERM; none: the wait runs out
        bool quits;   // the quit ends before the kill
        std::size_t files_left;  // rescue files the quit leaves
    };
    for (const auto c : {Case{60, 1, false, 1}, Case{60, 3, false, 1}, Case{60, 5, false, 1}, Case{60, -1, true, 1},
                         Case{2, 5, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "held " << c.hold_s << " s, killed at " << c.kill_s << " s");
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photo = dir / "p.jpg";
        store_test::write_bytes(photo, "pixels of p");
        auto child = store_test::spawn_child(
            {"store-held-quits", (dir / "config").string(), std::to_string(c.hold_s), photo.string()});
        ASSERT_EQ(first_line(child.out, std::chrono::seconds(30)), "ok\n");
        ::kill(child.pid, SIGTERM);
        if (c.kill_s >= 0) {
            std::this_thread::sleep_for(std::chrono::seconds(c.kill_s));
            ::kill(child.pid, SIGKILL);
        }
        const int status = store_test::wait_for(child.pid);
        ::close(child.out);
        EXPECT_EQ(c.quits, WIFEXITED(status));
        EXPECT_EQ(rescue_files_in(dir / "data") + rescue_files_in(dir / "tmp"), c.files_left);

        auto store = thread::start(dir / "config", false, {});
        ASSERT_TRUE(store);
        const auto edit = load_edit(*store, photo);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->rating, 5);
        EXPECT_TRUE(flush(*store, 30));
        EXPECT_EQ(rescue_files_in(dir / "data") + rescue_files_in(dir / "tmp"), 0u);
        store.reset();
        // The thread lets the catalog go once it has served its last request.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST(QuitWait, AnEditMadeWhileTheStartWaitsForAHeldCatalogSurvivesAKill) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photo = dir / "p.jpg";
    store_test::write_bytes(photo, "pixels of p");
    const auto folder = dir / "config" / "Catalog";
    fs::create_directories(folder);
    const int lock = ::open((folder / "VANTReL.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    auto child = store_test::spawn_child({"store-held-start-edit", (dir / "config").string(), photo.string()});
    ASSERT_EQ(first_line(child.out, std::chrono::seconds(30)), "ok\n");
    // Still in the start's wait (15 s): killed.
    ::kill(child.pid, SIGKILL);
    (void)store_test::wait_for(child.pid);
    ::close(child.out);
    ::close(lock);

    auto store = thread::start(dir / "config", false, {});
    ASSERT_TRUE(store);
    const auto edit = load_edit(*store, photo);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->develop.exposure, 1.5f);
    EXPECT_EQ(edit->rating, 4);
    EXPECT_TRUE(flush(*store, 30));
    EXPECT_EQ(rescue_files_in(dir / "data") + rescue_files_in(dir / "tmp"), 0u);
}

}  // namespace quit_wait
