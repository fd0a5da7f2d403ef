// A file reached through a folder is opened without waiting and taken only when it is a regular
// file: whatever else holds a photo's name is refused at once with its reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_bytes.hpp"
#include "base/files.hpp"
#include "base/regular_file.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

namespace base {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

TEST(RegularFile, ARegularFileIsTakenForBlockingReads) {
    TempFolder dir;
    test_support::write_bytes(dir / "a.jpg", "photo");
    fs::create_symlink("a.jpg", dir / "link.jpg");
    for (const auto& path : {dir / "a.jpg", dir / "link.jpg"}) {
        auto file = open_regular_file(path);
        ASSERT_TRUE(file) << path << ": " << file.error().full();
        EXPECT_EQ(file->status.st_size, 5);
        const int flags = ::fcntl(file->fd.get(), F_GETFL);
        EXPECT_EQ(flags & O_NONBLOCK, 0) << "reads of a regular file wait for their bytes";
        EXPECT_NE(::fcntl(file->fd.get(), F_GETFD) & FD_CLOEXEC, 0);
        char bytes[8];
        EXPECT_EQ(::read(file->fd.get(), bytes, sizeof bytes), 5);
    }
    // Refusing links, a link is the system's error; the file itself is still taken.
    auto refused = open_regular_file(dir / "link.jpg", FileLinks::refuse);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), ELOOP);
    EXPECT_TRUE(open_regular_file(dir / "a.jpg", FileLinks::refuse));
}

// Each special kind, through the helper and the readers built on it, comes back at once refused.
TEST(RegularFile, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempFolder dir;
    int socket_fd = -1;
    auto cases = test_support::make_special_files(dir.path(), socket_fd);
    fs::create_directory(dir / "folder.jpg");
    cases.push_back({"folder", dir / "folder.jpg", "Is a directory (os error 21)"});
    cases.push_back({"device", "/dev/null", "not a regular file"});
    cases.push_back({"missing", dir / "missing.jpg", "No such file or directory (os error 2)"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::optional<Result<RegularFile>> opened;
        std::optional<Result<FileBytes>> bytes;
        std::optional<Result<std::string>> text;
        ASSERT_TRUE(test_support::comes_back([&] {
            opened = open_regular_file(c.path);
            bytes = FileBytes::read(c.path, 1 << 20);
            text = read_file(c.path, 1 << 20);
        }, cases)) << c.kind << " was waited on";
        ASSERT_FALSE(*opened);
        EXPECT_EQ(opened->error().full(), c.reason);
        ASSERT_FALSE(*bytes);
        EXPECT_EQ(bytes->error().full(), c.reason);
        ASSERT_FALSE(*text);
        EXPECT_EQ(text->error().full(), c.reason);
    }
    ::close(socket_fd);
}

}  // namespace
}  // namespace base
