// Work a small file can ask of a decoder beyond its pixels, in every path that reads it (the photo,
// the preview at any scale, the watermark): the passes of a progressive JPEG, which one scan
// repeated thousands of times multiplies, and a PNG's image data after its last row, which libpng
// would inflate to the end however much there is.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "core/photo/codecs.hpp"
#include "core/photo/graphic_codecs.hpp"
#include "engine/overlay/watermark.hpp"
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

void be32(Bytes& b, std::uint32_t v) {
    for (int k = 3; k >= 0; --k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
void chunk(Bytes& png, const char* type, const Bytes& body) {
    be32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t at = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    be32(png, static_cast<std::uint32_t>(crc32(0, png.data() + at, static_cast<uInt>(body.size() + 4))));
}

// A 16 × 16 RGB PNG whose first IDAT chunk holds its rows (every pass of them, interlaced) and
// whose deflate stream goes on past them into a second IDAT chunk, and never ends: libpng, reading
// it to its end, finds the image data short.
Bytes png_with_data_after_its_rows(bool interlaced) {
    constexpr std::uint32_t side = 16;
    Bytes rows;
    const int start_x[7] = {0, 4, 0, 2, 0, 1, 0}, start_y[7] = {0, 0, 4, 0, 2, 0, 1};
    const int step_x[7] = {8, 8, 4, 4, 2, 2, 1}, step_y[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t x0 = interlaced ? start_x[pass] : 0, y0 = interlaced ? start_y[pass] : 0;
        const std::uint32_t dx = interlaced ? step_x[pass] : 1, dy = interlaced ? step_y[pass] : 1;
        for (std::uint32_t y = y0; y < side; y += dy) {
            rows.push_back(0);
            for (std::uint32_t x = x0; x < side; x += dx) rows.insert(rows.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), 200});
        }
    }
    z_stream z{};
    deflateInit(&z, 9);
    Bytes coded(1 << 16);
    const auto deflated = [&](Bytes in, int flush) {
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = coded.data();
        z.avail_out = static_cast<uInt>(coded.size());
        deflate(&z, flush);
        return Bytes(coded.begin(), coded.end() - z.avail_out);
    };
    const Bytes first = deflated(rows, Z_FULL_FLUSH), after = deflated(Bytes(1 << 14, 0), Z_SYNC_FLUSH);
    deflateEnd(&z);
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    be32(header, side), be32(header, side);
    header.insert(header.end(), {8, 2, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", first);
    chunk(png, "IDAT", after);
    chunk(png, "IEND", {});
    return png;
}

// What follows the last row is never inflated: its stream's missing end neither fails the picture
// nor takes its last row.
TEST(DecodeWork, APngsDataAfterItsLastRowIsNotRead) {
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        const Bytes png = png_with_data_after_its_rows(interlaced);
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
