/*
 * Checks the BLAKE3 hasher against two fixed digests and, where the b3sum tool can be run, against
 * that tool's output for files of generated bytes. The comparison with the tool feeds the hasher
 * in two updates, so it covers the streamed path.
 */
#include "base/blake3.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

TEST(Blake3, KnownDigests) {
    EXPECT_EQ(base::blake3_hex(""), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    EXPECT_EQ(base::blake3_hex("abc"), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

TEST(Blake3, MatchesB3sumAcrossChunkBoundaries) {
    if (std::system("command -v b3sum >/dev/null 2>&1") != 0) GTEST_SKIP() << "b3sum not installed";
    auto path = std::filesystem::temp_directory_path() / "vantrel-blake3-oracle";
    // BLAKE3 works in chunks of 1024 bytes, so the first three sizes lie just below, on and just
    // above one chunk.
    for (std::size_t size : {1023u, 1024u, 1025u, 65536u, 200001u}) {
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + 7);
        std::ofstream(path, std::ios::binary) << data;
        std::string expected(64, '\0');
        FILE* p = popen(("b3sum --no-names " + path.string()).c_str(), "r");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(fread(expected.data(), 1, 64, p), 64u);
        pclose(p);
        base::Blake3 streamed;
        // The split falls inside a chunk: 1025 / 3 gives pieces of 341 and 684 bytes.
        streamed.update(std::string_view(data).substr(0, size / 3)).update(std::string_view(data).substr(size / 3));
        EXPECT_EQ(base::to_hex(streamed.finalize()), expected) << size;
    }
    std::filesystem::remove(path);
}
