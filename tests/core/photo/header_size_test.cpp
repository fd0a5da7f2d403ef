// A photo's size read from its header alone is the size its decode gives, for every format and
// orientation; a header cut short or lying about its directory gives none.
#include "core/photo/decode_image.hpp"
#include "core/photo/header_size.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <fstream>
#include <iterator>
#include <string>

#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace header_size_test {

using namespace image_fixtures;

// Unequal sides make a swapped width and height show up. The odd width also gives a 24-bit BMP row
// a padding byte, 37 × 3 = 111 bytes stored as 112.
constexpr std::uint32_t W = 37, H = 21;

std::vector<std::uint8_t> rgb(std::uint32_t width = W, std::uint32_t height = H) {
    std::vector<std::uint8_t> v(std::size_t{width} * height * 3);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 7);
    return v;
}

Bytes read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The TIFF takes a trip through a temporary folder because libtiff opens it by path here. The
// bytes are read back before `folder` goes out of scope. `orientation` is used in the "w" mode
// alone; the BigTIFF branch ignores it.
Bytes tiff(std::optional<std::uint16_t> orientation, const char* mode = "w") {
    test_support::TempFolder folder;
    const auto path = folder.path() / "photo.tif";
    const auto samples = rgb();
    if (std::string(mode) == "w") {
        write_tiff(path, W, H, 3, 8, false, samples.data(), orientation);
    } else {
        // BigTIFF: 8-byte offsets and LONG8 counts.
        TIFF* t = TIFFOpen(path.c_str(), mode);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Four rows per strip split the 21 rows into six strips, so the strip offsets and counts
        // are arrays in the BigTIFF directory too.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
        for (std::uint32_t y = 0; y < H; ++y) TIFFWriteScanline(t, const_cast<std::uint8_t*>(samples.data() + y * W * 3), y, 0);
        TIFFClose(t);
    }
    return read(path);
}

struct Case {
    const char* name;
    Bytes file;
    // The format the file's name suggests, which may disagree with its bytes: png_named_jpg holds
    // PNG data and passes Jpeg.
    std::optional<ImageFormat> by_extension;
};

// Orientations 5 to 8 swap the sides, so the turned files, with codes 6, 8, 5 and 7, store 37 × 21
// and are 21 × 37 when upright.
std::vector<Case> cases() {
    std::vector<std::uint16_t> wide(std::size_t{W} * H * 3);
    // The cast wraps the product at 65536: i = 217 gives 65317 and i = 218 gives 82.
    for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<std::uint16_t>(i * 301);
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0, n = std::size_t{W} * H; i < n; ++i) rgba.insert(rgba.end(), {10, 20, 30, 255});
    return {
        {"jpeg", encode_jpeg(W, H, 3, rgb(), {}), ImageFormat::Jpeg},
        {"jpeg_turned_a_quarter", encode_jpeg(W, H, 3, rgb(), exif_with_orientation(6)), ImageFormat::Jpeg},
        {"png_16_bit", encode_png(W, H, 3, wide, true), ImageFormat::Png},
        {"png_turned_by_its_exif", encode_png(W, H, 3, wide, true, exif_with_orientation(8)), ImageFormat::Png},
        {"png_named_jpg", encode_png(W, H, 3, wide, false), ImageFormat::Jpeg},
        {"webp", encode_webp(W, H, rgba), ImageFormat::Webp},
        {"webp_turned_by_its_exif", encode_webp(W, H, rgba, exif_with_orientation(5)), ImageFormat::Webp},
        {"bmp_bottom_up", encode_bmp(W, H, rgb()), ImageFormat::Bmp},
        {"tiff", tiff(std::nullopt), ImageFormat::Tiff},
        {"tiff_turned_a_quarter", tiff(7), ImageFormat::Tiff},
        {"bigtiff", tiff(std::nullopt, "w8"), ImageFormat::Tiff},
    };
}

TEST(HeaderSize, IsTheSizeTheDecodeGives) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // The decode sets the expected size, not W and H, because the turned cases come out with
        // their sides swapped.
        const auto decoded = decode_image_bytes(c.file, c.by_extension);
        ASSERT_TRUE(decoded) << decoded.error().full();
        const auto size = header_size(c.file, c.by_extension);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->first, decoded->image.width);
        EXPECT_EQ(size->second, decoded->image.height);
    }
}

TEST(HeaderSize, NoneForADamagedHeader) {
    const Bytes png = encode_png(W, H, 3, std::vector<std::uint16_t>(std::size_t{W} * H * 3), false);
    Bytes tif = tiff(std::nullopt);
    // The first directory's offset past the end, and a directory claiming more entries than fit.
    Bytes past_end = tif;
    // Bytes 4 to 7 of a little-endian classic TIFF hold the first directory's offset, which
    // becomes 0x7fffffff here.
    past_end[4] = past_end[5] = past_end[6] = 0xff;
    past_end[7] = 0x7f;
    Bytes too_many = tif;
    // The offset is put together low byte first, so 08 00 00 00 gives 8. The top byte is widened
    // before its shift, as 24 places could push an int into its sign bit.
    const std::size_t ifd = too_many[4] | too_many[5] << 8 | too_many[6] << 16 | std::size_t{too_many[7]} << 24;
    // The directory starts with a 16-bit entry count. 65535 entries of 12 bytes would need 786,420
    // bytes, while the picture holds only 2,331 bytes of samples.
    too_many[ifd] = too_many[ifd + 1] = 0xff;
    Bytes zero_width = encode_bmp(W, H, rgb());
    // A BMP's width lies at bytes 18 to 21, after the 14-byte file header and the 4-byte size of
    // the info header.
    zero_width[18] = zero_width[19] = zero_width[20] = zero_width[21] = 0;
    // The PNG cut at 20 bytes still has its signature, the IHDR length and type and the width, but
    // no height. The TIFF cut at 6 bytes loses half of its directory offset. The WebP entry is
    // twelve zero bytes, so only the format passed with it says WebP.
    const struct {
        const char* name;
        Bytes file;
        ImageFormat format;
    } damaged[] = {
        {"png_cut_in_its_header", Bytes(png.begin(), png.begin() + 20), ImageFormat::Png},
        {"tiff_directory_past_the_end", past_end, ImageFormat::Tiff},
        {"tiff_directory_longer_than_the_file", too_many, ImageFormat::Tiff},
        {"tiff_cut_in_its_header", Bytes(tif.begin(), tif.begin() + 6), ImageFormat::Tiff},
        {"bmp_of_no_width", zero_width, ImageFormat::Bmp},
        {"webp_cut_short", Bytes(12, 0), ImageFormat::Webp},
        {"nothing", Bytes{}, ImageFormat::Jpeg},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(header_size(d.file, d.format), std::nullopt);
    }
}

}  // namespace header_size_test
}  // namespace vantrel_core::photo
