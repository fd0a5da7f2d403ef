// QuickTake: the header, portrait files turned into landscape with an orientation, and the
// codecs this build cannot decode.
#include "brisco/decoders/qtk.hpp"

#include "fixtures/maker_builders.hpp"
#include "maker_cameras.hpp"

#include <gtest/gtest.h>

namespace qtk_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::QtkSpec;
using maker_test::cameras;
using maker_test::source;

// Runs hand-built QuickTake files through the decoder and checks size, orientation, camera name
// and error texts. Each test fills a QtkSpec, may cut or patch the built bytes, and passes them
// here; an error from creating the decoder and one from raw_image come back the same way, so a
// test needn't know which step refused the file. The dummy flag defaults to true because the pixel
// codecs can't be run in this build, while the header is still read and checked.
BriscoResult<RawImage> decode(const std::vector<std::uint8_t>& bytes, bool dummy = true) {
    const auto file = source(bytes);
    auto decoder = QtkDecoder::create(file, cameras());
    if (!decoder) return std::unexpected(decoder.error());
    return decoder->raw_image(file, {}, dummy);
}

TEST(Qtk, HeaderAndOrientation) {
    struct Case {
        std::uint16_t at544, at546, hint;
        std::uint8_t flags;
        std::uint64_t w, h;
        Orientation orientation;
    };
    // The value at 544 is the height and the one at 546 the width. A height above the width means
    // portrait: 640 high by 480 wide is reported as 640 x 480 plus a rotation. The flags pick the
    // direction, with 7 acting like 3. They don't count for other shapes, as the square case with
    // flags 3 shows.
    const Case cases[] = {
        {480, 640, 0, 0, 640, 480, Orientation::Normal},
        {480, 480, 0, 3, 480, 480, Orientation::Normal},
        {640, 480, 0, 0, 640, 480, Orientation::Rotate90},
        {640, 480, 0, 1, 640, 480, Orientation::Rotate90},
        {640, 480, 0, 3, 640, 480, Orientation::Rotate270},
        {640, 480, 0, 7, 640, 480, Orientation::Rotate270},
        // Hint 30 moves the flags to 733 (and the data to 738).
        {640, 480, 30, 3, 640, 480, Orientation::Rotate270},
    };
    for (const auto& c : cases) {
        QtkSpec s;
        s.at544 = c.at544;
        s.at546 = c.at546;
        s.hint = c.hint;
        s.orientation_flags = c.flags;
        auto img = decode(fixtures::build_qtk(s));
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(img->width, c.w);
        EXPECT_EQ(img->height, c.h);
        EXPECT_EQ(img->orientation, c.orientation) << c.at544 << " " << int(c.flags);
        EXPECT_EQ(img->photometric.cfa.cfa.name, "GRBG");
        EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{255});
    }

    // The flags read at 731 without the hint: a byte at 733 changes nothing then.
    QtkSpec s;
    // A portrait size is needed here, since otherwise the orientation is Normal whatever the flags
    // hold.
    s.at544 = 640;
    s.at546 = 480;
    auto bytes = fixtures::build_qtk(s);
    bytes[733] = 3;
    EXPECT_EQ(decode(bytes)->orientation, Orientation::Rotate90);
}

TEST(Qtk, ShortFiles) {
    QtkSpec s;
    auto bytes = fixtures::build_qtk(s);
    // One byte short of the header block, which ends at 544 + 16 = 560.
    bytes.resize(559);
    EXPECT_NE(decode(bytes).error().message().find("subview(): Offset 544+16 is behind EOF"), std::string::npos);
    s.at544 = 640;
    s.at546 = 480;
    bytes = fixtures::build_qtk(s);
    // One byte short again: the block with the flags ends at 730 + 6 = 736.
    bytes.resize(735);
    EXPECT_NE(decode(bytes).error().message().find("subview(): Offset 730+6 is behind EOF"), std::string::npos);
    // No pixel data at all.
    bytes = fixtures::build_qtk(s);
    // Now both header blocks fit, but the data would start exactly at the end of the file, and
    // that counts as behind it even for a dummy decode.
    bytes.resize(736);
    EXPECT_NE(decode(bytes).error().message().find("Offset 736 is behind EOF"), std::string::npos);
}

TEST(Qtk, CodecsAndCameras) {
    QtkSpec s;
    // A full decode is required to reach the codec error; a dummy one succeeds on the same kind of
    // file.
    auto r = decode(fixtures::build_qtk(s), false);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is_unsupported());
    EXPECT_EQ(r.error().message(),
              "Error: QuickTake 100 compressed data isn't decoded by this build, model 'QuickTake 100', make: 'Apple', "
              "mode: ''");

    s.signature = "qktn";
    r = decode(fixtures::build_qtk(s), false);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("RADC compressed data (3 bits) isn't decoded by this build, model 'QuickTake 150'"),
              std::string::npos)
        << r.error().message();
    // The 200 has no definition here.
    s.byte5 = 1;
    // The camera lookup fails in a dummy decode too.
    EXPECT_NE(decode(fixtures::build_qtk(s)).error().message().find("Unknown camera, model 'QuickTake 200'"),
              std::string::npos);

    // Four bytes are enough, because the signature is checked before the rest of the header is
    // read.
    const auto other = source(std::vector<std::uint8_t>{'q', 'k', 't', 'x'});
    EXPECT_EQ(QtkDecoder::create(other, cameras()).error().message(),
              "Failed to decode image, possibly corrupt image: Unable to use QTK decoder on file with signature: 'qktx'");
}

TEST(Qtk, MetadataHoldsOnlyTheCamera) {
    const auto file = source(fixtures::build_qtk({}));
    auto decoder = QtkDecoder::create(file, cameras());
    ASSERT_TRUE(decoder);
    auto meta = decoder->raw_metadata(file, {});
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->make, "Apple");
    EXPECT_EQ(meta->model, "QuickTake 100");
    EXPECT_FALSE(meta->lens);
    EXPECT_EQ(meta->exif, Exif{});
    EXPECT_EQ(decoder->format_hint(), FormatHint::Qtk);
}

}  // namespace qtk_test
