// A decoder that fails says what a photographer can act on; the codec library's own words, which
// name its internals, go to the log.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo::codecs {
namespace decoder_words_test {

using Bytes = std::vector<std::uint8_t>;

TEST(DecoderWords, TheReasonIsPlainAndTheLibrarysWordsAreLogged) {
    std::vector<std::string> logged;
    const base::log::Sink before = base::log::set_sink([&](const base::log::Line& line) { logged.push_back(line.message); });

    const Bytes jpeg = codec_fixtures::encode_jpeg(Bytes(16 * 16 * 3, 90), 16, 16, 3);
    const Bytes png = image_fixtures::encode_png(4, 4, 3, std::vector<std::uint16_t>(4 * 4 * 3, 90), false);
    Bytes bogus_length = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x00};
    Bytes lossless = jpeg;
    for (std::size_t at = 2; at + 4 < lossless.size(); at += 2 + (std::size_t{lossless[at + 2]} << 8 | lossless[at + 3]))
        if (lossless[at + 1] == 0xC0) {
            lossless[at + 1] = 0xC3;
            break;
        }
    // The frame header's width, height or component count set to 0.
    const auto frame_with = [&](std::size_t field, std::size_t bytes) {
        Bytes b = jpeg;
        for (std::size_t at = 2; at + 4 < b.size(); at += 2 + (std::size_t{b[at + 2]} << 8 | b[at + 3]))
            if (b[at + 1] == 0xC0) {
                std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at + 5 + field), bytes, 0);
                break;
            }
        return b;
    };
    Bytes png_crc = png;
    png_crc[29] ^= 0xFF;
    Bytes webp = image_fixtures::encode_webp(4, 4, Bytes(4 * 4 * 4, 200));
    webp.resize(24);

    struct Case {
        const char* name;
        Decoded decoded;
        std::string said;
        std::string logged;
    };
    const Case cases[] = {
        {"a PNG as a JPEG", decode_jpeg(png), "the file is not a JPEG", "libjpeg: Not a JPEG file: starts with 0x89 0x50"},
        {"a bogus segment length", decode_jpeg(bogus_length), "the JPEG data is damaged", "libjpeg: Bogus marker length"},
        {"a lossless JPEG", decode_jpeg(lossless), "this kind of JPEG isn't supported", "libjpeg: Unsupported JPEG process: SOF type 0xc3"},
        // A height given later by a DNL marker is a kind libjpeg doesn't read; no width or no
        // component is no frame.
        {"a frame whose height comes later", decode_jpeg(frame_with(0, 2)), "this kind of JPEG isn't supported",
         "libjpeg: Empty JPEG image (DNL not supported)"},
        {"a frame of no width", decode_jpeg(frame_with(2, 2)), "the JPEG data is damaged", "libjpeg: Empty JPEG image (DNL not supported)"},
        {"a frame of no component", decode_jpeg(frame_with(4, 1)), "the JPEG data is damaged", "libjpeg: Empty JPEG image (DNL not supported)"},
        {"a PNG whose header's checksum is wrong", decode_png(png_crc), "the PNG header is damaged", "libpng: IHDR: CRC error"},
        {"a JPEG as a PNG", decode_png(jpeg), "the file is not a PNG", "libpng: Not a PNG file"},
        {"a WebP cut in its header", decode_webp(webp), "the file ends before its image", "libwebp: status 7"},
    };
    base::log::set_sink(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.decoded);
        EXPECT_EQ(c.decoded.error().error.full(), c.said);
        EXPECT_NE(std::find(logged.begin(), logged.end(), c.logged), logged.end());
    }
}

// A large, well compressed TIFF whose rows stop decoding before half of them: where its strip lies
// whole in the file, its data is damaged; where the file's end cuts the strip, it needs more data
// than the file holds.
TEST(DecoderWords, ATiffIsDamagedWhereItsDataIsThereAndCutShortWhereItIsNot) {
    test_support::TempFolder folder;
    constexpr std::uint32_t w = 3000, h = 2000;
    Bytes grey(std::size_t{w} * h);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i % w / 12);
    const forged_photos::Layout layout{w, h, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW};
    const Bytes strip = forged_photos::coded_striles(folder / "lzw.tif", layout, grey).at(0);
    const Bytes whole = forged_photos::laid_out(layout, {strip});
    ASSERT_TRUE(decode_tiff(whole));
    const std::size_t strip_at = whole.size() - strip.size();

    Bytes broken = whole;
    // Codes of all ones from 30 % of the strip on: past the table the decoder has built.
    std::fill_n(broken.begin() + static_cast<std::ptrdiff_t>(strip_at + strip.size() * 3 / 10), 4096, 0xFF);
    Bytes cut = whole;
    cut.resize(strip_at + strip.size() * 3 / 10);
    const Decoded damaged = decode_tiff(broken), short_of_data = decode_tiff(cut);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().error.full(), "the TIFF data is damaged");
    ASSERT_FALSE(short_of_data);
    EXPECT_EQ(short_of_data.error().error.full(), "a TIFF image of 3000 × 2000 px needs more data than the file holds");
}

}  // namespace decoder_words_test
}  // namespace vantrel_core::photo::codecs
