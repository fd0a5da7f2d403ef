// A decoder that fails says what a photographer can act on; the codec library's own words, which
// name its internals, go to the log.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "image_fixtures.hpp"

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

}  // namespace decoder_words_test
}  // namespace vantrel_core::photo::codecs
