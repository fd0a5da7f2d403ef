// A photo cut short by another program while it is read: the read fails or decodes what it got,
// and the process never dies of a vanished page (a mapped file touched past its new end).
#include "core/photo/decode_image.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace file_cut_short_test {

image_fixtures::Bytes noisy_jpeg(std::uint32_t side) {
    std::vector<std::uint8_t> samples(std::size_t{side} * side * 3);
    std::minstd_rand random(7);
    for (auto& s : samples) s = static_cast<std::uint8_t>(random());
    return image_fixtures::encode_jpeg(side, side, 3, samples);
}

void write(const std::filesystem::path& path, const image_fixtures::Bytes& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(FileCutShort, WhatWasReadStaysDecodable) {
    test_support::TempFolder folder;
    const auto jpeg = noisy_jpeg(256);
    write(folder / "photo.jpg", jpeg);
    auto file = read_image_file(folder / "photo.jpg");
    ASSERT_TRUE(file) << file.error().full();
    ASSERT_EQ(::truncate((folder / "photo.jpg").c_str(), 100), 0);
    auto decoded = decode_image_bytes(file->bytes(), ImageFormat::Jpeg);
    ASSERT_TRUE(decoded) << decoded.error().full();
    EXPECT_FALSE(decoded->incomplete);
    EXPECT_EQ(decoded->image.width, 256u);
}

// A child decodes the photo over and over while this process cuts it short and writes it back:
// every decode ends in a photo or an error, and the child exits normally.
TEST(FileCutShort, ADecodeRacingTruncationsNeverCrashes) {
    test_support::TempFolder folder;
    const auto path = folder / "photo.jpg";
    const auto jpeg = noisy_jpeg(1536);
    write(path, jpeg);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < 30; ++i)
            if (!decode_image(path)) ++failures;
        ::_exit(failures <= 30 ? 0 : 1);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::minstd_rand random(11);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(random() % jpeg.size())), 0);
        ::usleep(500);
        ASSERT_EQ(::pwrite(fd, jpeg.data(), jpeg.size(), 0), static_cast<ssize_t>(jpeg.size()));
        ::usleep(2000);
    }
    ::close(fd);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the decoding child died of signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace file_cut_short_test
}  // namespace vantrel_core::photo
