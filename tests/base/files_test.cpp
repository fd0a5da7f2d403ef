/*
 * Checks writing a file by way of a temporary in the same folder, and reading one under a size
 * limit. The write tests look at what is left in the folder as well as at the result, since a
 * failed write must keep the old content and clear its temporary away. The read tests cover
 * special files, where the danger is waiting forever or reading without end.
 */
#include "base/files.hpp"

#include "base/fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id and the test's name keep apart test
// processes that run at the same time.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantrel-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Write permission comes back first, because entries can't be removed from a folder that lacks
    // it, and a test may have stopped while it was taken away.
    void TearDown() override {
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(Files, AtomicWriteReplacesAndLeavesNoTemporaries) {
    auto path = dir / "settings.json";
    ASSERT_TRUE(base::write_file_atomic(path, "one"));
    ASSERT_TRUE(base::write_file_atomic(path, "two"));
    EXPECT_EQ(base::read_file(path, 100).value(), "two");
    // One entry means only settings.json is there; a forgotten temporary would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A name as long as the folder takes (here with multi-byte characters at the cut) is written
// through a temporary that fits too.
TEST_F(Files, TheLongestLegalNameIsWritten) {
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    // The limit counts bytes, not characters. With a limit of 255, the one-byte fill gives a name
    // of exactly 255 bytes, and the two-byte one gives 254, as another character would go over.
    for (const std::string& fill : {std::string("a"), std::string("\xc3\xa9")}) {
        std::string name;
        while (name.size() + fill.size() + 4 <= static_cast<std::size_t>(limit)) name += fill;
        name += ".jpg";
        const auto path = dir / name;
        ASSERT_TRUE(base::write_file_atomic(path, "photo")) << name.size();
        EXPECT_EQ(base::read_file(path, 100).value(), "photo");
        fs::remove(path);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(Files, TemporariesBesideAFileFitWhereItFits) {
    // The leading dot and the suffix add six bytes, so a name already at the limit has to be
    // shortened to make room for them.
    EXPECT_EQ(base::temporary_beside(dir / "a.jpg", ".part"), dir / ".a.jpg.part");
    const std::string longest(static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX)), 'x');
    const auto temporary = base::temporary_beside(dir / longest, ".part");
    EXPECT_EQ(temporary.parent_path(), dir);
    EXPECT_LE(temporary.filename().native().size(), longest.size());
    EXPECT_TRUE(temporary.filename().native().starts_with(".xxx"));
    EXPECT_TRUE(temporary.filename().native().ends_with(".part"));
}

TEST_F(Files, FailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    auto path = dir / "a.json";
    ASSERT_TRUE(base::write_file_atomic(path, "old"));
    ::chmod(dir.c_str(), 0555);
    // Mode 0555 allows no new entries in the folder, so the temporary can't be made and the old
    // file stays untouched.
    EXPECT_FALSE(base::write_file_atomic(path, "new"));
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(base::read_file(path, 100).value(), "old");
}

TEST_F(Files, WriteIntoAMissingFolderFailsAndRenameOverAFolderFails) {
    EXPECT_FALSE(base::write_file_atomic(dir / "missing" / "a.json", "x"));
    // A file can't be renamed over a folder, so this write fails at its last step. The single
    // entry counted below is the folder itself, which shows that the temporary was removed.
    fs::create_directories(dir / "taken" / "inner");
    auto r = base::write_file_atomic(dir / "taken", "x");
    EXPECT_FALSE(r);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(Files, ReadRefusesFilesOverTheBound) {
    auto path = dir / "big";
    ASSERT_TRUE(base::write_file_atomic(path, std::string(1000, 'x')));
    // The bound is inclusive: 1000 bytes pass a bound of 1000 and fail one of 999.
    EXPECT_EQ(base::read_file(path, 1000).value().size(), 1000u);
    auto r = base::read_file(path, 999);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "the file is larger than 999 bytes");
    EXPECT_EQ(base::read_file(dir / "none", 10).error().message(), "No such file or directory (os error 2)");
    EXPECT_FALSE(base::read_file(dir, 10));
}

// A FIFO without a writer, a device or a link to one is refused at once, before anything is
// read: a picked file must never hang its reader, nor fill memory from /dev/zero.
TEST_F(Files, ReadRefusesWhatIsNoRegularFileWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "fifo", dir / "to-fifo");
    for (const fs::path& path : {dir / "fifo", dir / "to-fifo", dir / "zero", fs::path("/dev/null")}) {
        // Read on another thread, so that a blocked open shows as a timeout. The future's
        // destructor waits for that thread, so a stuck reader has to be released before the test
        // can return.
        auto read = std::async(std::launch::async, [path] { return base::read_file(path, 1u << 30); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the reader go before failing, or the test would hang with it.
            base::Fd writer(::open((dir / "fifo").c_str(), O_WRONLY | O_NONBLOCK));
            FAIL() << path << " was waited on";
        }
        auto r = read.get();
        ASSERT_FALSE(r) << path;
        EXPECT_EQ(r.error().message(), "not a regular file") << path;
    }
}

// A command line told to read a pipe reads it; /proc's files, which claim no size, are read whole.
TEST_F(Files, ReadTakesAPipeOnlyWhenAskedAndFilesWithoutASize) {
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, so the writer needs its own thread. Its
    // 100000 bytes are more than a Linux pipe holds by default (65536), so the reader must keep
    // draining it until the writer closes.
    std::thread writer([&] {
        base::Fd fd(::open(fifo.c_str(), O_WRONLY));
        const std::string text(100000, 'e');
        ASSERT_EQ(::write(fd.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    });
    auto r = base::read_file(fifo, 1u << 20, base::Readable::pipes_too);
    // Joined before the assertion, because leaving the test with a joinable thread would end the
    // whole program.
    writer.join();
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->size(), 100000u);

    auto mounts = base::read_file("/proc/self/mounts", 1u << 20);
    ASSERT_TRUE(mounts) << mounts.error().message();
    EXPECT_NE(mounts->find(' '), std::string::npos);
}
