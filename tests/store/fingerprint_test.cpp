/*
 * Checks that a file's fingerprint is the first 32 hex digits of a BLAKE3 hash over its size and
 * up to 64 KiB from each end, with no part played by its name or times. The helpers make
 * repeatable bytes and build the expected hash input in memory; the tests write such bytes to a
 * temporary folder and compare what fingerprint_file returns. The later tests flip single bytes,
 * move and copy a file, or pass paths that hold no regular file, where an error has to come back.
 */
#include "store/fingerprint.hpp"

#include "base/blake3.hpp"
#include "support/special_files.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using vantrel_store::fingerprint::fingerprint_file;

namespace {

std::string pattern(std::size_t size, unsigned seed = 1) {
    std::string data(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : data) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a few steps.
        c = static_cast<char>(x >> 24);
    }
    return data;
}

// The hash input spelled out: size (little-endian), head, tail.
std::string expected_fingerprint(const std::string& data) {
    const std::size_t size = data.size();
    std::string input;
    for (int i = 0; i < 8; ++i) input.push_back(static_cast<char>(static_cast<std::uint64_t>(size) >> (8 * i)));
    const std::size_t head = std::min<std::size_t>(size, 65536);
    input += data.substr(0, head);
    if (size > 65536) {
        // The tail never overlaps the head: 65537 bytes give a tail of 1 byte, 131072 a full one
        // that meets the head, and 131073 leave the byte at 65536 unread.
        const std::size_t tail = std::min<std::size_t>(size - 65536, 65536);
        input += data.substr(size - tail);
    }
    return base::blake3_hex(input).substr(0, 32);
}

}  // namespace

TEST(Fingerprint, KnownVectors) {
    EXPECT_EQ(base::blake3_hex(""), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    store_test::TempFolder dir;
    store_test::write_bytes(dir / "empty", "");
    // BLAKE3 of eight zero bytes (the size of an empty file), cut to 16 bytes.
    EXPECT_EQ(fingerprint_file(dir / "empty").value(), "71e0a99173564931c0b8acc52d2685a8");
}

TEST(Fingerprint, HashesSizeHeadAndTail) {
    store_test::TempFolder dir;
    // The sizes sit on both sides of each change in the input: head only up to 65536, a short tail
    // up to 131072, then a gap between the two.
    for (std::size_t size : {1u, 65535u, 65536u, 65537u, 131072u, 131073u, 200000u, 1000000u}) {
        const auto data = pattern(size, static_cast<unsigned>(size));
        store_test::write_bytes(dir / "photo", data);
        auto fp = fingerprint_file(dir / "photo");
        ASSERT_TRUE(fp) << size;
        EXPECT_EQ(*fp, expected_fingerprint(data)) << size;
        EXPECT_EQ(fp->size(), 32u);
        EXPECT_EQ(fp->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(Fingerprint, OnlyTheReadBytesCount) {
    store_test::TempFolder dir;
    const auto base_data = pattern(1000000);
    store_test::write_bytes(dir / "a", base_data);
    const auto original = fingerprint_file(dir / "a").value();
    struct Case {
        const char* what;
        std::size_t offset;  // byte flipped; npos: one byte appended
        bool same;
    };
    // With 1000000 bytes the head ends at 65535 and the tail starts at 934464, so flips at 65536
    // and 500000 fall in the gap and must go unnoticed.
    for (const Case c : {Case{"middle", 500000, true}, Case{"first byte", 0, false}, Case{"last head byte", 65535, false},
                         Case{"first unread byte", 65536, true}, Case{"first tail byte", 1000000 - 65536, false},
                         Case{"last byte", 999999, false}, Case{"size", std::string::npos, false}}) {
        auto data = base_data;
        if (c.offset == std::string::npos) {
            data.push_back('x');
        } else {
            // The XOR changes the byte whatever it was, so a flip can't leave the data as it is.
            data[c.offset] = static_cast<char>(data[c.offset] ^ 0x40);
        }
        store_test::write_bytes(dir / "b", data);
        EXPECT_EQ(fingerprint_file(dir / "b").value() == original, c.same) << c.what;
    }
}

TEST(Fingerprint, FollowsContentNotNameFolderOrTime) {
    store_test::TempFolder dir;
    // 150000 bytes fill both head and tail and leave 18928 unread between them.
    store_test::write_bytes(dir / "IMG_1.RAF", pattern(150000));
    const auto original = fingerprint_file(dir / "IMG_1.RAF").value();
    fs::create_directories(dir / "moved");
    fs::rename(dir / "IMG_1.RAF", dir / "moved" / "renamed.raf");
    EXPECT_EQ(fingerprint_file(dir / "moved" / "renamed.raf").value(), original);
    fs::copy_file(dir / "moved" / "renamed.raf", dir / "copy.raf");
    // The time is set two days back so that it surely differs from the first file's.
    fs::last_write_time(dir / "copy.raf", fs::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_EQ(fingerprint_file(dir / "copy.raf").value(), original);
}

TEST(Fingerprint, FailsWithTheSystemError) {
    store_test::TempFolder dir;
    auto missing = fingerprint_file(dir / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");
    auto folder = fingerprint_file(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message(), "Is a directory (os error 21)");
}

// A photo's name held by a FIFO (or a link to one), a socket, a link to a device or a link to
// nothing: the fingerprint fails at once with the reason, never waiting for a writer.
TEST(Fingerprint, WhatIsNoRegularFileFailsWithoutWaiting) {
    store_test::TempFolder dir;
    int socket_fd = -1;
    const auto cases = test_support::make_special_files(dir.path(), socket_fd);
    for (const auto& c : cases) {
        // Stays empty until the call returns, so the assertion below must stop the test before
        // *got is read.
        std::optional<base::Result<std::string>> got;
        ASSERT_TRUE(test_support::comes_back([&] { got = fingerprint_file(c.path); }, cases)) << c.kind << " was waited on";
        ASSERT_FALSE(*got) << c.kind;
        EXPECT_EQ(got->error().full(), c.reason) << c.kind;
    }
    ::close(socket_fd);
}
