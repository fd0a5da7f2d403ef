// Work a small file can ask of a decoder beyond its pixels, in every path that reads it (the photo,
// the preview at any scale, the watermark): the passes of a progressive JPEG, which one scan
// repeated thousands of times multiplies, and a PNG's image data after its last row, which libpng
// would inflate to the end however much there is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/photo/codecs.hpp"
#include "core/photo/graphic_codecs.hpp"
#include "engine/overlay/watermark.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "io/preview/decode.hpp"
#include "records/image/data_bounds.hpp"
#include "support/forged_jpeg.hpp"

namespace decode_work_test {

using Bytes = std::vector<std::uint8_t>;
using vantrel_core::photo::codecs::Decoded;

std::span<const std::byte> bytes_of(const Bytes& b) { return std::as_bytes(std::span(b)); }

// A progressive flat grey JPEG whose last scan (a refinement of every AC term) is repeated until
// the stream holds `scans`.
Bytes progressive_of_scans(std::uint32_t side, std::uint32_t scans) {
    return test_support::repeated_last_scan(
        codec_fixtures::encode_jpeg(Bytes(std::size_t{side} * side, 128), side, side, 1, {.progressive = true}), scans);
}

struct Path {
    const char* name;
    std::function<std::string(const Bytes&)> failure;  // empty when it decodes
};

const Path jpeg_paths[] = {
    {"photo", [](const Bytes& b) { Decoded d = vantrel_core::photo::codecs::decode_jpeg(b); return d ? "" : d.error().error.full(); }},
    {"preview at 1/8",
     [](const Bytes& b) { auto d = vantrel_io::preview::decode_jpeg(b, 64); return d ? "" : d.error().full(); }},
    {"preview at 5/8",
     [](const Bytes& b) { auto d = vantrel_io::preview::decode_jpeg_at_least(b, 600); return d ? "" : d.error().full(); }},
    {"watermark",
     [](const Bytes& b) {
         auto g = irisel::overlay::Graphic::load(bytes_of(b), vantrel_core::photo::graphic_codecs());
         return g ? "" : g.error().message();
     }},
};

TEST(DecodeWork, AJpegOfMoreScansThanAnyEncoderWritesIsRefusedInEveryPath) {
    constexpr std::uint32_t limit = vantrel_core::image::data_bounds::jpeg_scans;
    const Bytes most = progressive_of_scans(1024, limit), more = progressive_of_scans(1024, limit + 1);
    for (const Path& p : jpeg_paths) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.failure(most), "");
        const std::string said = p.failure(more);
        EXPECT_NE(said.find("the JPEG has too many scans"), std::string::npos) << said;
    }
}

// What follows the last row is never inflated: its stream's missing end neither fails the picture
// nor takes its last row.
TEST(DecodeWork, APngsDataAfterItsLastRowIsNotRead) {
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        // Its deflate stream goes on past its rows into a second IDAT chunk and never ends.
        const Bytes png = forged_photos::png_going_on_after_its_rows(1 << 14, interlaced, false);
        bool incomplete = false;
        const Decoded photo = vantrel_core::photo::codecs::decode_png(png, &incomplete);
        ASSERT_TRUE(photo) << photo.error().error.full();
        EXPECT_FALSE(incomplete);
        const std::uint8_t* last = photo->as<std::uint8_t>().data() + (15 * 16 + 15) * 3;
        EXPECT_EQ(last[0], 240);
        EXPECT_EQ(last[1], 240);

        auto graphic = irisel::overlay::Graphic::load(bytes_of(png), vantrel_core::photo::graphic_codecs());
        ASSERT_TRUE(graphic) << graphic.error().message();
        auto drawn = graphic->render(16, 16);
        ASSERT_TRUE(drawn) << drawn.error().message();
        EXPECT_EQ(drawn->samples[(15 * 16 + 15) * 4], 240);
    }
}

}  // namespace decode_work_test
