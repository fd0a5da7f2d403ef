// Camera data in TIFF structures: what sends a file to the RAW engines instead of the image
// decoders, whatever its name.
#include "io/camera_tiff.hpp"
#include "io/file_types.hpp"

#include "fixtures/raw_containers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace camera_tiff_test {

using namespace fixtures;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// An RGB image of 4 by 2 pixels at 8 bits a sample, so its one strip holds 4 x 2 x 3 = 24 bytes.
// With no `subfile_type` tag 254 is left out altogether, which is a different file from one that
// stores 0 there; the cases below use both.
Bytes plain_rgb(Order order, std::optional<std::uint32_t> subfile_type) {
    Dir d;
    d.add(256, Field::long_({4})).add(257, Field::long_({2})).add(258, Field::short_({8, 8, 8}));
    d.add(262, Field::short_({2})).add(277, Field::short_({3})).strips({Bytes(24, 9)});
    if (subfile_type) d.add(254, Field::long_({*subfile_type}));
    return TiffFile{order, 42, {d}}.build().bytes;
}

// A plain first image whose SubIFD holds sensor data of the given photometric interpretation.
Bytes with_sub_ifd(Order order, std::uint16_t photometric) {
    // The first directory says RGB (photometric 2), so a "camera" answer can come only from
    // following tag 330 into this one.
    Dir raw;
    raw.add(256, Field::long_({4})).add(257, Field::long_({2})).add(262, Field::short_({photometric}));
    Dir d;
    d.add(256, Field::long_({4})).add(262, Field::short_({2})).sub_ifds(330, {raw});
    return TiffFile{order, 42, {d}}.build().bytes;
}

// Two directories linked by the next pointer. The first is ordinary RGB and gives nothing away, so
// the answer depends on what the caller puts in `second`.
Bytes chain_of(Order order, Dir second) {
    Dir first;
    first.add(256, Field::long_({4})).add(262, Field::short_({2}));
    return TiffFile{order, 42, {first, std::move(second)}}.build().bytes;
}

// Builds one small file for each rule and compares the verdicts in a table. Rows come in near
// pairs that differ in one property, such as a subfile type of 1 or 4, or a SubIFD photometric of
// 34892 or 2, so a failing row points at the rule that changed.
TEST(CameraTiff, WhatCountsAsCameraData) {
    const auto samples = bayer_samples(32, 24, 100, 200, 200, 300);
    Dir dng;
    dng.add(0xC612, Field::byte({1, 4, 0, 0}));
    // A reduced-resolution mark counts in the first directory only: a later smaller image is
    // normal in an ordinary TIFF, so this chain must stay with the image decoders.
    Dir reduced_later;
    reduced_later.add(254, Field::long_({1}));
    // A chain without an end: its row passes only if the walk notices the repeat, or stops at some
    // limit, and then answers false.
    Dir looping;
    looping.add(256, Field::long_({4}));
    TiffFile loop{Order::Little, 42, {looping}};
    loop.last_next = 8;  // the first directory again
    Bytes truncated = plain_rgb(Order::Little, std::nullopt);
    // Keeps the 8-byte header and four bytes more, less than one 12-byte directory entry, so the
    // header is valid but no field can be read.
    truncated.resize(12);

    struct Case {
        const char* name;
        Bytes bytes;
        bool camera;
    } cases[] = {
        {"plain RGB, little-endian", plain_rgb(Order::Little, std::nullopt), false},
        {"plain RGB, big-endian", plain_rgb(Order::Big, 0), false},
        {"reduced-resolution first image", plain_rgb(Order::Little, 1), true},
        {"reduced-resolution first image, big-endian", plain_rgb(Order::Big, 1), true},
        {"other subfile bits", plain_rgb(Order::Little, 4), false},
        {"reduced-resolution second image only", chain_of(Order::Little, reduced_later), false},
        {"DNG version in a later directory", chain_of(Order::Big, dng), true},
        {"CFA data in the first directory", build_cfa_tiff({.samples = samples}), true},
        {"CFA data behind a thumbnail", build_cfa_tiff({.samples = samples, .thumbnail_first = true}), true},
        {"CFA data in a SubIFD", with_sub_ifd(Order::Big, 32803), true},
        {"linear raw in a SubIFD", with_sub_ifd(Order::Little, 34892), true},
        {"RGB in a SubIFD", with_sub_ifd(Order::Little, 2), false},
        {"Epson ERF", build_erf({.samples = bayer_samples(60, 40, 1, 2, 3, 4)}), true},
        {"looping chain", loop.build().bytes, false},
        {"truncated directory", truncated, false},
        {"JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, false},
        {"empty", Bytes{}, false},
    };
    // EXPECT rather than ASSERT, so one wrong row doesn't hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(vantrel_io::holds_camera_data(c.bytes), c.camera) << c.name;
}

TEST(CameraTiff, ReadMagicSeesCameraDataUnderAnyName) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::path(testing::TempDir()) / ("camera-tiff-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before the path is returned and read back.
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    };
    const Bytes erf = build_erf({.samples = bayer_samples(60, 40, 1, 2, 3, 4)});
    EXPECT_TRUE(vantrel_io::read_magic(write("renamed.tif", erf)));
    EXPECT_TRUE(vantrel_io::read_magic(write("noextension", erf)));
    EXPECT_TRUE(vantrel_io::read_magic(write("camera.xyz", build_cfa_tiff({.samples = bayer_samples(32, 24, 1, 2, 3, 4)}))));
    EXPECT_FALSE(vantrel_io::read_magic(write("plain.tif", plain_rgb(Order::Little, std::nullopt))));
    // Byte order and magic alone, without the offset of the first directory: a valid start isn't
    // enough.
    EXPECT_FALSE(vantrel_io::read_magic(write("short.tif", Bytes{'I', 'I', 42, 0})));
    fs::remove_all(dir);
}

// The type named is the extension in capitals without its dot, whatever the folder or the case of
// the letters. A name with no extension gets the general wording instead of an empty type.
TEST(CameraTiff, RefusalNamesTheFileType) {
    EXPECT_EQ(vantrel_io::raw_not_supported_text("a/photo.xyz"), "XYZ RAW files are not supported");
    EXPECT_EQ(vantrel_io::raw_not_supported_text("photo.Tif"), "TIF RAW files are not supported");
    EXPECT_EQ(vantrel_io::raw_not_supported_text("photo"), "TIFF-based RAW files are not supported");
}

// A TIFF structure cut anywhere after its header ends before the data its directories place;
// the whole file doesn't, in either byte order.
TEST(CameraTiff, AFileCutShortEndsBeforeItsData) {
    // Plays the part of a file on disk: the callback fills `out` from `offset` or reports false
    // when any part of that range is missing, and the length is passed beside it.
    auto ends_early = [](const Bytes& file) {
        return vantrel_io::ends_before_its_data(
            [&](std::uint64_t offset, std::span<std::uint8_t> out) {
                // The offset is compared first so that the subtraction can't wrap: for a 10-byte
                // file and offset 12, 10 - 12 would be a huge unsigned number and the read would
                // pass.
                if (offset > file.size() || out.size() > file.size() - offset) return false;
                std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
                return true;
            },
            file.size());
    };
    for (Order order : {Order::Little, Order::Big}) {
        Dir raw;
        raw.add(256, Field::long_({8})).add(257, Field::long_({4})).add(262, Field::short_({32803}));
        // The strips lie in the SubIFD as well as in the first directory, so the check has to
        // follow both to find where the data ends.
        raw.strips({Bytes(32, 5), Bytes(32, 6)});
        Dir first;
        first.add(256, Field::long_({4})).add(257, Field::long_({2})).add(262, Field::short_({2}));
        first.strips({Bytes(24, 9)}).sub_ifds(330, {raw});
        const Bytes whole = TiffFile{order, 42, {first}}.build().bytes;
        EXPECT_FALSE(ends_early(whole));
        EXPECT_FALSE(ends_early(plain_rgb(order, std::nullopt)));
        // Every length from the bare header to one byte short. The last of them also relies on the
        // built file ending in a byte that its directories account for; padding at the end would
        // make it fail.
        for (std::size_t length = 8; length < whole.size(); ++length)
            EXPECT_TRUE(ends_early(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
    }

    // As DNG writers lay it out: two SubIFDs, their strips, and the list pointing at the SubIFDs
    // in the file's last bytes.
    Bytes dng{'I', 'I', 42, 0, 8, 0, 0, 0};
    // Writes the low `n` bytes of `v`, lowest first, to match the "II" header: `put(118, 4)`
    // appends 118, 0, 0, 0.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) dng.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // One directory entry, 2 + 2 + 4 + 4 = 12 bytes. `value` is either the value itself or, when
    // that needs more than four bytes, its offset, as for the list of two SubIFDs at 118.
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        put(tag, 2), put(type, 2), put(count, 4), put(value, 4);
    };
    // IFD0 at 8 (1 entry, 18 bytes), the SubIFDs at 26 and 56 (2 entries, 30 bytes each), their
    // strips of 16 bytes at 86 and 102, the list at 118.
    put(1, 2), entry(330, 4, 2, 118), put(0, 4);
    // Each directory takes 2 + 2 x 12 + 4 = 30 bytes, so they end at 56 and 86, where the first
    // strip starts. Another entry here would move all the offsets above.
    for (std::uint32_t strip : {86u, 102u}) put(2, 2), entry(273, 4, 1, strip), entry(279, 4, 1, 16), put(0, 4);
    // Fills both strips at once: 118 - 86 = 32 bytes, two strips of 16.
    dng.resize(118, 7);
    put(26, 4), put(56, 4);
    EXPECT_FALSE(ends_early(dng));
    // The whole is 126 bytes. Cuts of 1, 4 and 8 touch only the list at 118, with both strips
    // still complete, so the list itself must be counted as data. The cut of 20 leaves 106 bytes
    // and ends inside the second strip.
    for (std::size_t cut : {1, 4, 8, 20})
        EXPECT_TRUE(ends_early(Bytes(dng.begin(), dng.end() - static_cast<std::ptrdiff_t>(cut)))) << cut;
}

}  // namespace camera_tiff_test
