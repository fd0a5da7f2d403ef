#include "io/file_types.hpp"
#include "io/fixtures/bytes.hpp"
#include "io/metadata/read.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

using namespace vantrel_io;

TEST(FileTypes, Extensions) {
    struct Case {
        const char* path;
        std::optional<std::string> extension;
        bool image;
        bool heif;
    } cases[] = {
        {"a/b.Jpeg", "jpeg", true, false},  {"b.JPG", "jpg", true, false},   {"b.jpg", "jpg", true, false},
        {"noext", std::nullopt, false, false}, {".hidden", std::nullopt, false, false},
        {".hidden.png", "png", true, false}, {"a.tar.RAF", "raf", true, false}, {"x.HEIC", "heic", false, true},
        {"x.hif", "hif", false, true},       {"a/..", std::nullopt, false, false}, {"dir/", std::nullopt, false, false},
        {"trailing.", "", false, false},     {"a.\xff", std::nullopt, false, false}, {"x.Ｊpg", "Ｊpg", false, false},
        {"a.bmp", "bmp", true, false},       {"a.gif", "gif", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lower_extension(c.path), c.extension) << c.path;
        EXPECT_EQ(is_image_file(c.path), c.image) << c.path;
        EXPECT_EQ(is_heif_file(c.path), c.heif) << c.path;
    }
}

TEST(FileTypes, RawBySignatureOrExtension) {
    fixtures::TempFolder dir("file-types");
    fixtures::write_file(dir / "renamed.jpg", fixtures::text_bytes("FUJIFILMCCD-RAW?"));
    fixtures::write_file(dir / "short.nef", fixtures::text_bytes("0123456789"));
    fixtures::write_file(dir / "sig15.jpg", fixtures::text_bytes("FUJIFILMCCD-RAW"));  // 15 bytes: too short
    fixtures::write_file(dir / "plain.jpg", fixtures::text_bytes("0123456789abcdefgh"));
    EXPECT_TRUE(read_magic(dir / "renamed.jpg"));
    EXPECT_TRUE(read_magic(dir / "short.nef"));
    EXPECT_FALSE(read_magic(dir / "sig15.jpg"));
    EXPECT_FALSE(read_magic(dir / "plain.jpg"));
    EXPECT_TRUE(read_magic(dir / "missing.CR3"));
    EXPECT_FALSE(read_magic(dir / "missing.heic"));
    EXPECT_TRUE(read_magic(std::string("nul\0.raf", 8)));  // unopenable: the extension decides
    // The same two tests announce a RAW file; camera data found inside a file doesn't.
    EXPECT_TRUE(announced_raw(dir / "renamed.jpg"));
    EXPECT_TRUE(announced_raw(dir / "short.nef"));
    EXPECT_FALSE(announced_raw(dir / "plain.jpg"));
}

// Every format the RAW plug-in decodes is a RAW file and a photo by its name.
TEST(FileTypes, PluginFormatsAreRawByName) {
    for (const char* name : {"a.3FR", "a.ari", "a.DCR", "a.dcs", "a.erf", "a.IIQ", "a.kdc", "a.Mef", "a.mos",
                             "a.mrw", "a.SRW", "a.orf", "a.pef", "a.dng"}) {
        EXPECT_TRUE(read_magic(name)) << name;
        EXPECT_TRUE(is_image_file(name)) << name;
    }
    for (const char* name : {"a.gpr", "a.crw", "a.x3f", "a.heic", "a.txt"}) EXPECT_FALSE(read_magic(name)) << name;
    EXPECT_EQ(raw_file_extensions().size(), 20u);
}

// What a folder holds in a photo's place but isn't a file (a FIFO, a link to one, a socket, a
// link to a device, a link to nothing): its type and its Exif (the capture date's source) are
// looked for at once, never waiting for a writer, and none is found.
TEST(FileTypes, WhatIsNoRegularFileIsNeverWaitedOn) {
    test_support::TempFolder dir;
    int socket_fd = -1;
    const auto cases = test_support::make_special_files(dir.path(), socket_fd);
    for (const auto& c : cases) {
        bool raw = true;
        std::optional<std::string> fields = "unread";
        EXPECT_TRUE(test_support::comes_back([&] {
            raw = read_magic(c.path);
            fields = metadata::read_exif_fields(c.path);
        }, cases)) << c.kind << " was waited on";
        EXPECT_FALSE(raw) << c.kind;
        EXPECT_FALSE(fields) << c.kind;
    }
    ::close(socket_fd);
}
