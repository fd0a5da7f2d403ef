#pragma once
// A real photo (the sample landscape made by SAMPLE_PHOTO_TOOL) with an Exif block of text fields
// of the main directory (tag number, text) right after its start-of-image marker.
#include "io/fixtures/containers.hpp"
#include "io/fixtures/tiff.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::tests {


// The sample landscape with the given Exif block (any directories) after its start marker.
inline void write_tiff_photo(const std::filesystem::path& path, int width, int height, const fixtures::Tiff& tiff) {
    const std::filesystem::path plain = path.parent_path() / ("plain-" + path.filename().string());
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + plain.string() + "' " + std::to_string(width) + " " +
                           std::to_string(height) + " >/dev/null").c_str()), 0);
    const std::string jpeg = test_support::read_bytes(plain);
    std::filesystem::remove(plain);
    fixtures::Bytes app1;
    fixtures::jpeg_segment(app1, 0xE1, fixtures::exif_app1(tiff.build()));
    test_support::write_bytes(path, jpeg.substr(0, 2) + std::string(app1.begin(), app1.end()) + jpeg.substr(2));
}

// The sample landscape with an Exif block holding what the histogram panel's shooting row shows.
inline void write_shooting_photo(const std::filesystem::path& path, int width, int height) {
    fixtures::Tiff tiff;
    const int main = tiff.add_ifd();
    const int exif = tiff.add_ifd();
    tiff.link(main, 0x8769, exif);
    tiff.rationals(exif, 0x829A, {{1, 250}});        // exposure time
    tiff.rationals(exif, 0x829D, {{28, 10}});        // f-number
    tiff.shorts(exif, 0x8827, {400});                // ISO speed
    tiff.rationals(exif, 0x9204, {{-7, 10}}, true);  // exposure compensation
    tiff.rationals(exif, 0x920A, {{35, 1}});         // focal length
    write_tiff_photo(path, width, height, tiff);
}

inline void write_exif_photo(const std::filesystem::path& path, int width, int height,
                             const std::vector<std::pair<std::uint16_t, std::string>>& fields) {
    fixtures::Tiff tiff;
    const int ifd0 = tiff.add_ifd();
    for (const auto& [tag, text] : fields) tiff.ascii(ifd0, tag, text);
    write_tiff_photo(path, width, height, tiff);
}

}  // namespace vantrel::tests
