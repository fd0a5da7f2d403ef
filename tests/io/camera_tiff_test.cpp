// Camera data in TIFF structures: what sends a file to the RAW engines instead of the image
// decoders, whatever its name.
#include "io/camera_tiff.hpp"
#include "io/file_types.hpp"

#include "fixtures/raw_containers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace camera_tiff_test {

using namespace fixtures;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes plain_rgb(Order order, std::optional<std::uint32_t> subfile_type) {
    Dir d;
    d.add(256, Field::long_({4})).add(257, Field::long_({2})).add(258, Field::short_({8, 8, 8}));
    d.add(262, Field::short_({2})).add(277, Field::short_({3})).strips({Bytes(24, 9)});
    if (subfile_type) d.add(254, Field::long_({*subfile_type}));
    return TiffFile{order, 42, {d}}.build().bytes;
}

// A plain first image whose SubIFD holds sensor data of the given photometric interpretation.
Bytes with_sub_ifd(Order order, std::uint16_t photometric) {
    Dir raw;
    raw.add(256, Field::long_({4})).add(257, Field::long_({2})).add(262, Field::short_({photometric}));
    Dir d;
    d.add(256, Field::long_({4})).add(262, Field::short_({2})).sub_ifds(330, {raw});
    return TiffFile{order, 42, {d}}.build().bytes;
}

Bytes chain_of(Order order, Dir second) {
    Dir first;
    first.add(256, Field::long_({4})).add(262, Field::short_({2}));
    return TiffFile{order, 42, {first, std::move(second)}}.build().bytes;
}

TEST(CameraTiff, WhatCountsAsCameraData) {
    const auto samples = bayer_samples(32, 24, 100, 200, 200, 300);
    Dir dng;
    dng.add(0xC612, Field::byte({1, 4, 0, 0}));
    Dir reduced_later;
    reduced_later.add(254, Field::long_({1}));
    Dir looping;
    looping.add(256, Field::long_({4}));
    TiffFile loop{Order::Little, 42, {looping}};
    loop.last_next = 8;  // the first directory again
    Bytes truncated = plain_rgb(Order::Little, std::nullopt);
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
    for (const auto& c : cases) EXPECT_EQ(vantrel_io::holds_camera_data(c.bytes), c.camera) << c.name;
}

TEST(CameraTiff, ReadMagicSeesCameraDataUnderAnyName) {
    const fs::path dir = fs::path(testing::TempDir()) / ("camera-tiff-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    };
    const Bytes erf = build_erf({.samples = bayer_samples(60, 40, 1, 2, 3, 4)});
    EXPECT_TRUE(vantrel_io::read_magic(write("renamed.tif", erf)));
    EXPECT_TRUE(vantrel_io::read_magic(write("noextension", erf)));
    EXPECT_TRUE(vantrel_io::read_magic(write("camera.xyz", build_cfa_tiff({.samples = bayer_samples(32, 24, 1, 2, 3, 4)}))));
    EXPECT_FALSE(vantrel_io::read_magic(write("plain.tif", plain_rgb(Order::Little, std::nullopt))));
    EXPECT_FALSE(vantrel_io::read_magic(write("short.tif", Bytes{'I', 'I', 42, 0})));
    fs::remove_all(dir);
}

TEST(CameraTiff, RefusalNamesTheFileType) {
    EXPECT_EQ(vantrel_io::raw_not_supported_text("a/photo.xyz"), "XYZ RAW files are not supported");
    EXPECT_EQ(vantrel_io::raw_not_supported_text("photo.Tif"), "TIF RAW files are not supported");
    EXPECT_EQ(vantrel_io::raw_not_supported_text("photo"), "TIFF-based RAW files are not supported");
}

}  // namespace camera_tiff_test
