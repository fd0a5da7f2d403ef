/*
 * Puts small single-colour image files on disk for tests that need a folder of mixed formats. The
 * JPEG and TIFF writers share a route: flat_rgb makes interleaved 8-bit samples, an encoder or
 * builder wraps them in the format, and write_blob saves the bytes. The PNG is drawn and saved
 * through QImage, and the DNG is whatever the builder gives for default options. No state is kept
 * between calls, so the writers can run in any order.
 */
#pragma once
// Photos of four file types, each one flat colour, for the library toolbar's tests: a JPEG, a PNG
// and a baseline RGB TIFF written here, and a DNG from the fixtures' builder.
#include "fixtures/dng_builder.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "fixtures/tiff_builder.hpp"
#include "support/temp_folder.hpp"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace library_testing {

// Widening width first keeps the product from wrapping at 32 bits. The length is a multiple of 3,
// so i + 2 stays inside; 2 x 1 pixels give 6 samples, filled at i = 0 and 3.
inline std::vector<std::uint8_t> flat_rgb(std::uint32_t width, std::uint32_t height, QColor colour) {
    std::vector<std::uint8_t> samples(std::size_t{width} * height * 3);
    for (std::size_t i = 0; i < samples.size(); i += 3) {
        samples[i] = static_cast<std::uint8_t>(colour.red());
        samples[i + 1] = static_cast<std::uint8_t>(colour.green());
        samples[i + 2] = static_cast<std::uint8_t>(colour.blue());
    }
    return samples;
}

inline void write_blob(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline void write_jpeg(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, QColor colour) {
    write_blob(path, codec_fixtures::encode_jpeg(flat_rgb(width, height, colour), width, height, 3, {.quality = 95}));
}

inline void write_png(const std::filesystem::path& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    image.save(QString::fromStdString(path.string()), "PNG");
}

// Uncompressed 8-bit RGB in one strip.
inline void write_tiff(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, QColor colour) {
    // The three 8s and the sample count 3 must agree with flat_rgb's layout. Rows per strip is the
    // full height, which is what makes the single strip cover the image.
    fixtures::Dir dir;
    dir.add(256, fixtures::Field::long_({width}))
        .add(257, fixtures::Field::long_({height}))
        .add(258, fixtures::Field::short_({8, 8, 8}))
        .add(259, fixtures::Field::short_({1}))
        .add(262, fixtures::Field::short_({2}))
        .add(277, fixtures::Field::short_({3}))
        .add(278, fixtures::Field::long_({height}))
        .add(284, fixtures::Field::short_({1}))
        .strips({flat_rgb(width, height, colour)});
    fixtures::TiffFile file;
    file.chain = {dir};
    write_blob(path, file.build().bytes);
}

inline void write_dng(const std::filesystem::path& path) { write_blob(path, fixtures::build_dng({})); }

}  // namespace library_testing
