// The program's own files as every reader of them takes them: what is no regular file refused
// before anything is read (a FIFO never waited on), a cap kept, no file told apart from one that
// can't be read, and lines read one at a time within their own cap.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/own_files.hpp"
#include "support/temp_folder.hpp"

namespace base {
namespace {

namespace fs = std::filesystem;

TEST(OwnFile, WhatIsNoFileOfOursIsRefusedUnread) {
    test_support::TempFolder folder;
    const auto path = folder / "settings.json";
    EXPECT_FALSE(read_own_file(path, 100).value());
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string error;
    };
    const std::vector<Case> cases{
        {"a folder", [&] { fs::create_directory(path); }, "Is a directory (os error 21)"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, "not a regular file"},
        {"over the cap",
         [&] {
             test_support::write_bytes(path, "x");
             fs::resize_file(path, 101);
         },
         "the file is larger than 100 bytes"},
    };
    for (const auto& c : cases) {
        c.make();
        auto read = read_own_file(path, 100);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().full(), c.error) << c.what;
        auto lines = FileLines::open(path, 100, 10);
        ASSERT_FALSE(lines) << c.what;
        EXPECT_EQ(lines.error().full(), c.error) << c.what;
        fs::remove(path);
    }
    test_support::write_bytes(path, "{}");
    auto read = read_own_file(path, 100);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->bytes, "{}");
    EXPECT_EQ((*read)->status.st_size, 2);
    // A link to a file of ours is read; with links refused it isn't.
    fs::create_symlink(path, folder / "link");
    EXPECT_TRUE(read_own_file(folder / "link", 100).value());
    EXPECT_FALSE(read_own_file(folder / "link", 100, FileStream::Links::refuse));
}

// Lines across buffer borders, empty ones, a last one without its line feed; one over the cap
// handed over as too long, without its text, and the reading goes on after it. A line given
// before is found again at its offset.
TEST(FileLines, LinesWithinTheirCap) {
    test_support::TempFolder folder;
    const auto path = folder / "journal";
    const std::string long_line(20000, 'q');
    const std::string too_long(30001, 'z');
    test_support::write_bytes(path, "a\n\n" + long_line + "\n" + too_long + "\nlast");
    auto opened = FileLines::open(path, 1 << 20, 30000);
    ASSERT_TRUE(opened && *opened);
    auto& lines = **opened;
    struct Seen {
        std::string text;
        std::uint64_t offset;
        bool too_long;
    };
    std::vector<Seen> seen;
    for (;;) {
        auto line = lines.next();
        ASSERT_TRUE(line);
        if (!*line) break;
        seen.push_back({std::string((*line)->text), (*line)->offset, (*line)->too_long});
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].text, "a");
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(seen[2].text, long_line);
    EXPECT_EQ(seen[2].offset, 3u);
    EXPECT_TRUE(seen[3].too_long);
    EXPECT_EQ(seen[3].text, "");
    EXPECT_EQ(seen[4].text, "last");
    lines.seek(seen[2].offset);
    auto again = lines.next();
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->text, long_line);
    EXPECT_FALSE(FileLines::open(folder / "none", 100, 10).value());
}

}  // namespace
}  // namespace base
