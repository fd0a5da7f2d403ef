// Work a small file can ask of a decoder beyond its pixels, in every path that reads it (the photo,
// the preview at any scale, the watermark): the passes of a progressive JPEG, which one scan
// repeated thousands of times multiplies, and a PNG's image data after its last row, which libpng
// would inflate to the end however much there is.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

// A file in memory whose pages wholly inside the data of its IDAT chunks after the first can't be
// read: a decoder that reads them is killed.
class FencedPng {
public:
    explicit FencedPng(const Bytes& png) {
        const long page = sysconf(_SC_PAGESIZE);
        std::size_t at = 8, idats = 0, fence_from = 0, fence_to = 0;
        while (at + 8 <= png.size()) {
            const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 | png[at + 3];
            if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0 && ++idats == 2) {
                fence_from = at + 8;
                fence_to = at + 8 + length;
            }
            at += 12 + length;
        }
        // Laid out so that the second chunk's data starts a page.
        const std::size_t lead = (page - fence_from % page) % page;
        size_ = (lead + png.size() + 2 * page) / page * page;
        void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        map_ = static_cast<std::uint8_t*>(map);
        std::memcpy(map_ + lead, png.data(), png.size());
        bytes_ = {map_ + lead, png.size()};
        fenced_ = (fence_to - fence_from) / page * page;
        if (fenced_ > 0) mprotect(map_ + lead + fence_from, fenced_, PROT_NONE);
    }
    ~FencedPng() {
        if (map_) munmap(map_, size_);
    }
    FencedPng(const FencedPng&) = delete;
    FencedPng& operator=(const FencedPng&) = delete;

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t fenced() const { return fenced_; }

private:
    std::uint8_t* map_ = nullptr;
    std::size_t size_ = 0, fenced_ = 0;
    std::span<const std::uint8_t> bytes_;
};

// The photo's decoder never reads the data after the last row at all: it lies behind pages that
// can't be read.
TEST(DecodeWork, APngsDataAfterItsLastRowIsNeverTouched) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        // 16 MiB of zeros after the rows: 16 KB of deflate, four pages and more.
        const FencedPng png(forged_photos::png_going_on_after_its_rows(1 << 24, interlaced, false));
        ASSERT_GE(png.fenced(), 3 * std::size_t(sysconf(_SC_PAGESIZE)));
        EXPECT_EXIT(
            {
                bool incomplete = false;
                const Decoded photo = vantrel_core::photo::codecs::decode_png(png.bytes(), &incomplete);
                std::exit(photo && !incomplete && photo->as<std::uint8_t>()[(15 * 16 + 15) * 3] == 240 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace decode_work_test
