/*
 * Checks the in-memory file source and the views cut from it, first on a vector of 100 known bytes
 * and then on real files in a temporary directory. The view tests go for the exact boundaries:
 * ranges that end at the last byte, one past it, and offsets whose sum with the length wraps
 * around 64 bits. The file tests cover what open refuses, its size cap, and the fact that the
 * bytes are held in memory and do not depend on the file afterwards.
 */
#include "brisco/rawsource.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rawsource_test {

using brisco::PaddedView;
using brisco::RawSource;

// The byte at offset n holds n + 1, so a value read back tells where it came from: a view starting
// at 90 begins with 91.
RawSource hundred() {
    std::vector<std::uint8_t> b(100);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i + 1);
    return RawSource::from_vec(std::move(b), "mem");
}

TEST(RawSource, Subviews) {
    const RawSource s = hundred();
    auto last = s.subview(90, 10);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->size(), 10u);
    EXPECT_EQ((*last)[0], 91);
    EXPECT_EQ(s.subview(90, 20).error().message, "subview(): Offset 90+20 is behind EOF");
    EXPECT_EQ(s.subview(90, 20).error().kind, brisco::IoError::Kind::UnexpectedEof);
    // The sum 2^64-1 + 2 wraps to 1, which a plain comparison with the length would accept. The
    // message prints the two operands apart, so it stays readable when the sum overflows.
    EXPECT_EQ(s.subview(~0ull, 2).error().message, "subview(): Offset 18446744073709551615+2 is behind EOF");
    EXPECT_EQ(s.subview(2, ~0ull).error().message, "subview(): Offset 2+18446744073709551615 is behind EOF");
    // An offset equal to the length is valid and gives an empty view; one more is an error.
    EXPECT_TRUE(s.subview_until_eof(100)->empty());
    EXPECT_EQ(s.subview_until_eof(101).error().message, "subview_until_eof(): Offset 101 is behind EOF");
    EXPECT_EQ(s.subview_until_eof(40)->size(), 60u);
}

TEST(ByteView, CheckedLoadsAndSubViews) {
    const RawSource s = hundred();
    const auto v = s.view(brisco::Endian::Big);
    EXPECT_EQ(*v.get_u16(0), 0x0102);
    EXPECT_EQ(*v.with_endian(brisco::Endian::Little).get_u32(0), 0x04030201u);
    // The last position where eight bytes fit: 92 to 99, holding 93 (0x5D) to 100 (0x64). Offset
    // 93 would need a byte 100.
    EXPECT_EQ(*v.get_u64(92), 0x5D5E5F6061626364ull);
    EXPECT_FALSE(v.get_u64(93).has_value());
    EXPECT_FALSE(v.get_u8(100).has_value());
    // Offset 2^64-2 plus four bytes wraps to 2, so the bounds check must not rely on the plain
    // sum.
    EXPECT_FALSE(v.get_u32(~0ull - 1).has_value());
    auto sub = v.sub_view(10, 5);
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(sub->size(), 5u);
    // Offsets count from the start of the sub-view, and its own length is the bound: byte 5 exists
    // in the parent but is refused here. The byte order is inherited.
    EXPECT_EQ(*sub->get_u8(0), 11);
    EXPECT_FALSE(sub->get_u8(5).has_value());
    EXPECT_EQ(sub->endian(), brisco::Endian::Big);
    EXPECT_FALSE(v.sub_view(96, 5).has_value());
    EXPECT_FALSE(v.sub_view(5, ~0ull).has_value());
    EXPECT_TRUE(v.sub_view_until_end(100)->empty());
    EXPECT_NE(v.sub_view(96, 5).error().message.find("file may be truncated"), std::string::npos);
}

TEST(RawSource, PaddedViews) {
    const RawSource s = hundred();
    // Ten bytes remain behind the range 80 to 90, fewer than the 16 bytes of padding, so the view
    // copies into a buffer of 10 + 16 = 26. The padding is zeros, not the source bytes that follow
    // the range.
    auto owned = s.subview_padded(80, 10);
    ASSERT_TRUE(owned.has_value());
    EXPECT_TRUE(owned->is_owned());
    EXPECT_EQ(owned->len(), 10u);
    ASSERT_EQ(owned->buffer().size(), 26u);
    EXPECT_EQ(owned->buffer()[9], 90);
    for (std::size_t i = 10; i < 26; ++i) EXPECT_EQ(owned->buffer()[i], 0);

    // Here 10 + 10 + 16 = 36 lies inside the source, so the buffer points straight into it. Its
    // last 16 bytes are then the following source bytes rather than zeros, and the source must
    // outlive the view.
    auto borrowed = s.subview_padded(10, 10);
    ASSERT_TRUE(borrowed.has_value());
    EXPECT_FALSE(borrowed->is_owned());
    EXPECT_EQ(borrowed->buffer().size(), 26u);
    EXPECT_EQ(borrowed->buffer().data(), s.bytes().data() + 10);
    EXPECT_EQ(borrowed->data().size(), 10u);

    EXPECT_EQ(s.subview_padded(95, 10).error().message, "subview_padded(): Offset 95+10 is behind EOF");
    EXPECT_EQ(s.subview_padded(~0ull, 1).error().message, "subview_padded(): Offset 18446744073709551615+1 is behind EOF");
    // One byte plus 16 of padding makes 17. Unlike subview_until_eof, the padded form refuses an
    // offset equal to the length.
    auto tail = s.subview_until_eof_padded(99);
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->len(), 1u);
    EXPECT_EQ(tail->buffer().size(), 17u);
    EXPECT_EQ(s.subview_until_eof_padded(100).error().message, "subview_until_eof_padded(): Offset 100 is behind EOF");
}

class RawSourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("brisco_rawsource_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(RawSourceFiles, OpensRegularFilesWithCanonicalPath) {
    const auto path = dir_ / "a.raw";
    // The length is passed explicitly because the literal contains a zero byte; without it the
    // string would end after three characters.
    std::ofstream(path, std::ios::binary) << std::string("II*\0abcdef", 10);
    std::filesystem::create_directories(dir_ / "sub");
    // The detour through sub/.. needs sub to exist, and it must be gone from the path that the
    // source reports.
    const auto indirect = (dir_ / "sub" / ".." / "a.raw").string();
    auto s = RawSource::open(indirect);
    ASSERT_TRUE(s.has_value()) << s.error().message;
    EXPECT_EQ(s->len(), 10u);
    EXPECT_EQ(s->path(), std::filesystem::canonical(path).string());
    EXPECT_EQ(s->bytes()[0], 'I');
}

TEST_F(RawSourceFiles, RefusesWhatIsNotARegularFile) {
    EXPECT_FALSE(RawSource::open((dir_ / "missing.raw").string()).has_value());
    auto d = RawSource::open(dir_.string());
    ASSERT_FALSE(d.has_value());
    EXPECT_EQ(d.error().message, "not a regular file");

    // A FIFO without a writer must not block the caller.
    const auto fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto t0 = std::chrono::steady_clock::now();
    auto f = RawSource::open(fifo.string());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    ASSERT_FALSE(f.has_value());
    EXPECT_EQ(f.error().message, "not a regular file");

    // A device that delivers zeros without end: it has to be refused by its type, since reading to
    // the end would not finish.
    auto dev = RawSource::open("/dev/zero");
    ASSERT_FALSE(dev.has_value());
    EXPECT_EQ(dev.error().message, "not a regular file");
}

TEST_F(RawSourceFiles, HolesOfASparseFileCostNoMemory) {
    // Just under the cap, nearly all hole: only its data is read, and its holes read as zeros.
    const auto path = dir_ / "sparse.raw";
    std::ofstream(path, std::ios::binary) << "II*";
    std::filesystem::resize_file(path, RawSource::MAX_FILE_SIZE - 3);
    {
        // Opening with both in and out keeps the existing content; out alone would truncate the
        // file and lose the hole.
        std::fstream tail(path, std::ios::binary | std::ios::in | std::ios::out);
        // With a size of MAX_FILE_SIZE - 3, this is the offset of the last byte, so the file does
        // not grow.
        tail.seekp(std::streamoff(RawSource::MAX_FILE_SIZE - 4));
        tail.put('!');
    }
    // ru_maxrss is the peak of the whole process and does not fall again, so the difference shows
    // how far the open pushed it up. Linux counts it in kilobytes, which makes the bound 64 MiB.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    auto s = RawSource::open(path.string());
    ASSERT_TRUE(s.has_value()) << s.error().message;
    ASSERT_EQ(s->len(), RawSource::MAX_FILE_SIZE - 3);
    EXPECT_EQ(s->bytes()[2], '*');
    // One GiB in lies within the hole, between the three bytes at the start and the one at the
    // end.
    EXPECT_EQ(s->bytes()[std::size_t(1) << 30], 0);
    EXPECT_EQ(s->bytes()[RawSource::MAX_FILE_SIZE - 4], '!');
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
}

TEST_F(RawSourceFiles, SizeCapAndEmptyFiles) {
    const auto path = dir_ / "big.raw";
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    // The cap is inclusive: 4096 bytes are refused at a limit of 4095 and accepted at 4096.
    auto capped = RawSource::open(path.string(), 4095);
    ASSERT_FALSE(capped.has_value());
    EXPECT_NE(capped.error().message.find("larger than the limit"), std::string::npos);
    EXPECT_TRUE(RawSource::open(path.string(), 4096).has_value());

    const auto empty = dir_ / "empty.raw";
    std::ofstream(empty, std::ios::binary).flush();
    auto e = RawSource::open(empty.string());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->len(), 0u);
    // An empty file opens normally, and the empty range at offset 0 is still valid in it.
    EXPECT_TRUE(e->subview(0, 0).has_value());
}

TEST_F(RawSourceFiles, BytesStayValidAfterTheFileIsTruncated) {
    // Read into memory: a file cut short afterwards cannot fault a later read (a mapping would).
    const auto path = dir_ / "cut.raw";
    std::ofstream(path, std::ios::binary) << std::string(100000, 'y');
    auto s = RawSource::open(path.string());
    ASSERT_TRUE(s.has_value());
    std::filesystem::resize_file(path, 0);
    std::filesystem::remove(path);
    // Reads the last byte, the one furthest from anything a partial or lazy read would have
    // fetched first.
    EXPECT_EQ(s->bytes()[99999], 'y');
}

}  // namespace rawsource_test
