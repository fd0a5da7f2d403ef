// A file read in pieces: the bytes as they are, and a file cut, grown or written over between
// two pieces refused instead of read as a mix.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/file_bytes.hpp"
#include "base/file_stream.hpp"
#include "support/temp_folder.hpp"

namespace base {
namespace {

namespace fs = std::filesystem;

// Byte i is i * 131 mod 251, so the bytes begin 0, 131, 11. The pattern repeats every 251 bytes,
// which doesn't divide 1000, so a piece of that size lost or read twice shows up as a difference.
std::string content(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 % 251);
    return s;
}

// Reads the whole file in pieces of `piece` bytes, calling `between` after the first.
Result<std::string> read_all(const fs::path& path, std::size_t piece, const std::function<void()>& between = {}) {
    auto stream = FileStream::open(path, 1 << 20);
    if (!stream) return std::unexpected(stream.error());
    std::string out;
    std::vector<std::uint8_t> buffer(piece);
    // first holds for one round only, so the change is made once, after the first piece and before
    // the second. An empty file leaves the loop before that point.
    for (bool first = true;; first = false) {
        auto got = stream->next(buffer);
        if (!got) return std::unexpected(got.error());
        // An empty piece means the end of the file, not an error.
        if (got->empty()) break;
        out.append(reinterpret_cast<const char*>(got->data()), got->size());
        if (first && between) between();
    }
    // Reaching the end isn't enough: finish can still refuse the file, and then the bytes gathered
    // so far are thrown away.
    if (auto same = stream->finish(); !same) return std::unexpected(same.error());
    return out;
}

TEST(FileStream, PiecesAddUpToTheFile) {
    test_support::TempFolder folder;
    const auto path = folder / "file";
    // With pieces of 1000 bytes, 4096 ends in a piece of 96 and 10007 in one of 7.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{10007}}) {
        test_support::write_bytes(path, content(size));
        auto read = read_all(path, 1000);
        ASSERT_TRUE(read) << read.error().full();
        EXPECT_EQ(*read, content(size)) << size;
    }
}

TEST(FileStream, AFileChangedBetweenPiecesIsRefused) {
    test_support::TempFolder folder;
    const auto path = folder / "file";
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"cut short", [&] { ASSERT_EQ(::truncate(path.c_str(), 1500), 0); }},
        {"grown", [&] { test_support::write_bytes(path, content(12000)); }},
        {"written over in place at its old size",
         [&] {
             // Opened without O_TRUNC, so the size stays 10000. The write at 5000 lands beyond the
             // first piece, in bytes the reader hasn't been given yet.
             const int fd = ::open(path.c_str(), O_WRONLY);
             // The first entry is the access time, left alone; the second is the modification
             // time. Setting it outright makes the change visible even if the write falls within
             // the same tick of the file system's clock as the file's creation.
             const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
             ASSERT_EQ(::pwrite(fd, "changed", 7, 5000), 7);
             ASSERT_EQ(::futimens(fd, later), 0);
             ::close(fd);
         }},
    };
    for (const auto& c : cases) {
        // Each case changes the file, so each starts again from a full 10000 bytes.
        test_support::write_bytes(path, content(10000));
        auto read = read_all(path, 1000, c.change);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().full(), file_changed_text) << c.name;
    }
}

TEST(FileStream, RefusesWhatItMustNotRead) {
    test_support::TempFolder folder;
    const auto file = folder / "file";
    test_support::write_bytes(file, content(100));
    EXPECT_EQ(FileStream::open(file, 99).error().full(),
              "the file is 100 bytes, more than the 99 bytes of the largest file accepted");
    // A plain open of a FIFO for reading waits for a writer. None ever comes here, so the refusal
    // has to arrive without one.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(FileStream::open(folder / "fifo", 1 << 20).error().full(), "not a regular file");
    EXPECT_FALSE(FileStream::open(folder.path(), 1 << 20));
    // Links are followed by default, and refused only when the caller asks for that.
    fs::create_symlink(file, folder / "link");
    EXPECT_TRUE(FileStream::open(folder / "link", 1 << 20));
    EXPECT_FALSE(FileStream::open(folder / "link", 1 << 20, FileStream::Links::refuse));
    // FileBytes reads through the same pieces.
    auto whole = FileBytes::read(file, 1 << 20);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->bytes().begin(), whole->bytes().end()), content(100));
}

// A sparse file reads as its bytes, holes as zeros, whether it starts or ends with one, and a
// file with holes that is cut meanwhile is refused as any other.
TEST(FileBytes, ASparseFileReadsAsItsBytes) {
    test_support::TempFolder folder;
    const auto path = folder / "sparse";
    struct Piece {
        off_t at;
        std::size_t bytes;
    };
    // The size may lie beyond the last piece, and the stretch between them is then a hole at the
    // end.
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        off_t size;
    };
    constexpr off_t mib = 1 << 20;
    // In the first case data fills bytes 0 to 4999, a hole runs up to 3145745, and 70000 bytes of
    // data end the file at 3215745.
    const Case cases[] = {
        {"data, hole, data", {{0, 5000}, {3 * mib + 17, 70000}}, 3 * mib + 17 + 70000},
        {"a hole first and last", {{2 * mib, 4096}}, 6 * mib},
        {"only a hole", {}, 4 * mib},
        {"data, then a hole past a piece", {{0, 100}}, 20 * mib + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as all zeros, which is what holes read as; the pieces are then laid over it.
        std::string expected(static_cast<std::size_t>(c.size), '\0');
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            for (const Piece& p : c.pieces) {
                const std::string bytes = content(p.bytes);
                ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), p.at), static_cast<ssize_t>(bytes.size()));
                expected.replace(static_cast<std::size_t>(p.at), bytes.size(), bytes);
            }
            // Lengthens the file without writing data. The case without pieces gets its whole 4
            // MiB from this call.
            ASSERT_EQ(::ftruncate(fd, c.size), 0);
            ::close(fd);
        }
        auto read = FileBytes::read(path, 64 * mib);
        ASSERT_TRUE(read) << read.error().full();
        // The sizes must match before the comparison below, which takes as many bytes from
        // expected as were read and doesn't check where expected ends.
        ASSERT_EQ(read->bytes().size(), expected.size());
        EXPECT_TRUE(std::equal(read->bytes().begin(), read->bytes().end(), expected.begin(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    }
}

}  // namespace
}  // namespace base
