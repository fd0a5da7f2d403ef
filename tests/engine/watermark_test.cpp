#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/overlay/watermark.hpp"

namespace irisel::overlay {
namespace watermark_test {

std::span<const std::byte> bytes_of(const std::string& s) { return std::as_bytes(std::span(s)); }

// A PNG of w × h RGBA pixels, each row asked of `row` as it is written (so a large one is never
// held whole), interlaced or not.
std::string png_of(std::uint32_t w, std::uint32_t h, const std::function<void(std::uint32_t, std::uint8_t*)>& row,
                   bool interlaced = false) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<std::uint8_t> line(std::size_t{w} * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < h; ++y) {
            row(y, line.data());
            png_write_row(png, line.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string png_of(const RgbaImage8& image, bool interlaced = false) {
    return png_of(
        image.width, image.height,
        [&](std::uint32_t y, std::uint8_t* line) {
            std::memcpy(line, &image.samples[std::size_t{y} * image.width * 4], std::size_t{image.width} * 4);
        },
        interlaced);
}

// Straight RGBA with every level of colour and alpha, transparent corners included.
RgbaImage8 pattern(std::uint32_t w, std::uint32_t h) {
    RgbaImage8 image(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &image.samples[(std::size_t{y} * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1u));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1u));
            p[2] = static_cast<std::uint8_t>((x * 31 + y * 17) % 256);
            p[3] = (x + y) % 7 == 0 ? 0 : static_cast<std::uint8_t>(((x ^ y) * 37) % 256);
        }
    return image;
}

// The premultiplied Lanczos-3 resize over the whole picture in double precision, as plainly as
// it can be written: what the row-by-row resampler must agree with.
RgbaImage8 reference_resize(const RgbaImage8& in, std::uint32_t w, std::uint32_t h) {
    auto weights = [](std::uint32_t m, std::uint32_t n, std::uint32_t i, std::vector<std::pair<std::uint32_t, double>>& taps) {
        const double scale = double(m) / n, fs = std::max(scale, 1.0), centre = (i + 0.5) * scale;
        taps.clear();
        double sum = 0;
        for (std::int64_t j = std::max<std::int64_t>(0, std::int64_t(std::floor(centre - 3 * fs)));
             j < std::min<double>(m, std::ceil(centre + 3 * fs)); ++j) {
            const double x = std::abs((j + 0.5 - centre) / fs);
            const double v = x < 1e-9 ? 1 : x >= 3 ? 0 : 3 * std::sin(M_PI * x) * std::sin(M_PI * x / 3) / (M_PI * M_PI * x * x);
            taps.emplace_back(static_cast<std::uint32_t>(j), v);
            sum += v;
        }
        for (auto& t : taps) t.second /= sum;
    };
    std::vector<double> pre(in.samples.size());
    for (std::size_t i = 0; i < in.samples.size(); i += 4) {
        const unsigned a = in.samples[i + 3];
        for (int c = 0; c < 3; ++c) pre[i + c] = (in.samples[i + c] * a + 127) / 255;
        pre[i + 3] = a;
    }
    std::vector<double> across(std::size_t{w} * in.height * 4, 0.0);
    std::vector<std::pair<std::uint32_t, double>> taps;
    for (std::uint32_t x = 0; x < w; ++x) {
        weights(in.width, w, x, taps);
        for (std::uint32_t y = 0; y < in.height; ++y)
            for (const auto& [j, v] : taps)
                for (int c = 0; c < 4; ++c) across[(std::size_t{y} * w + x) * 4 + c] += v * pre[(std::size_t{y} * in.width + j) * 4 + c];
    }
    RgbaImage8 out(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        weights(in.height, h, y, taps);
        for (std::uint32_t x = 0; x < w; ++x) {
            double v[4] = {0, 0, 0, 0};
            for (const auto& [j, wt] : taps)
                for (int c = 0; c < 4; ++c) v[c] += wt * across[(std::size_t{j} * w + x) * 4 + c];
            std::uint8_t* o = &out.samples[(std::size_t{y} * w + x) * 4];
            const unsigned a = static_cast<unsigned>(std::clamp(std::round(v[3]), 0.0, 255.0));
            o[3] = static_cast<std::uint8_t>(a);
            for (int c = 0; c < 3; ++c) {
                const unsigned pc = static_cast<unsigned>(std::clamp(std::round(v[c]), 0.0, 255.0));
                o[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pc * 255 + a / 2) / a));
            }
        }
    }
    return out;
}

// The most this process has held in memory since the last reset, in bytes.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
std::int64_t kilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
    return -1;
}

std::vector<std::byte> gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::byte> out(deflateBound(&z, text.size()) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// An RGBA PNG of w × h written by hand from its filtered rows `raw`, which may hold fewer rows
// than the header claims.
std::string png_from_raw(std::uint32_t w, std::uint32_t h, const std::string& raw) {
    auto be32 = [](std::string& s, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (i * 8));
    };
    auto chunk = [&](std::string& png, const char* type, const std::string& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        png += body;
        be32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    std::vector<Bytef> packed(compressBound(raw.size()));
    uLongf size = packed.size();
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    chunk(png, "IDAT", std::string(reinterpret_cast<char*>(packed.data()), size));
    chunk(png, "IEND", "");
    return png;
}

// A 2 × 1 RGBA PNG: opaque red, then transparent.
std::string tiny_png() { return png_from_raw(2, 1, std::string("\0\xff\0\0\xff\0\0\0\0", 9)); }

TEST(WatermarkTextTest, DocumentEscapesTextAndFamily) {
    TextOverlay overlay;
    overlay.text = "  a<b>&\"c'd  ";
    overlay.font = "It's Serif";
    overlay.letter_spacing = 0.05f;
    overlay.bold = true;
    overlay.color[0] = 255;
    overlay.color[1] = 10;
    overlay.color[2] = 0;
    EXPECT_EQ(text_document(overlay),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text x=\"0\" y=\"0\" "
              "font-family=\"'Its Serif', sans-serif\" font-size=\"100\" font-weight=\"700\" letter-spacing=\"5\" "
              "fill=\"#ff0a00\" xml:space=\"preserve\">a&lt;b&gt;&amp;&quot;c'd</text></svg>");
    overlay.text = "   ";
    EXPECT_FALSE(text_svg(system_fonts(), overlay));
}

TEST(WatermarkTextTest, RenderedTextLandsInsideItsBox) {
    TextOverlay overlay;
    overlay.text = "Watermark";
    auto text = text_svg(system_fonts(), overlay);
    ASSERT_TRUE(text);
    const double k = (text->right - text->left) / (text->bottom - text->top);
    EXPECT_GT(k, 2.0);
    EXPECT_LT(k, 8.0);
    RgbaImage8 target(600, 400);
    for (std::size_t i = 3; i < target.samples.size(); i += 4) target.samples[i] = 255;
    WatermarkOverlay watermark{*text, {0.1f, 0.05f, 0.8f, 8}};
    EXPECT_TRUE(watermark.draw_onto(TargetImage::of(target), OutputSpace::srgb));
    const PlacedBox box = place(600, 400, k, false, watermark.placement);
    std::uint64_t inside = 0;
    int brightest = 0;
    for (std::uint32_t y = 0; y < 400; ++y)
        for (std::uint32_t x = 0; x < 600; ++x) {
            const std::uint8_t* p = &target.samples[(std::size_t{y} * 600 + x) * 4];
            const bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (!in) {
                ASSERT_EQ(p[0], 0) << x << "," << y;
            } else {
                inside += p[0];
                brightest = std::max<int>(brightest, p[0]);
                EXPECT_EQ(p[0], p[1]);
            }
            ASSERT_EQ(p[3], 255);
        }
    // White text at opacity 0.8 over black: full coverage gives 204; the letters cover a fair share
    // of their box.
    EXPECT_NEAR(brightest, 204, 1);
    const double mean = double(inside) / (double(box.width) * box.height) / 204.0;
    EXPECT_GT(mean, 0.1);
    EXPECT_LT(mean, 0.7);

    // Vertical: the same text turned, taller than wide.
    text->vertical = true;
    auto turned = render_text(*text, 40, 200);
    std::uint64_t ink = 0;
    for (std::size_t i = 3; i < turned.samples.size(); i += 4) ink += turned.samples[i];
    EXPECT_GT(ink, 0u);
}

TEST(GraphicTest, KindsAreRecognisedByContent) {
    // Spaces and a declaration in capitals: taken as SVG, so the reader's complaint is an SVG error.
    auto capitals = Graphic::load(bytes_of("  \n<?XML VERSION=\"1.0\"?><NOTE/>"), {});
    ASSERT_FALSE(capitals);
    EXPECT_EQ(capitals.error().kind(), GraphicError::Kind::svg);
    EXPECT_TRUE(capitals.error().message().starts_with("not a usable SVG: "));

    auto svg = Graphic::load(bytes_of(
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
        "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>"), {});
    ASSERT_TRUE(svg) << svg.error().message();
    ASSERT_TRUE(std::holds_alternative<SvgGraphic>(svg->content));
    EXPECT_EQ(std::get<SvgGraphic>(svg->content).width, 20.0f);
    auto red = *svg->render(4, 2);
    EXPECT_EQ(red.samples[0], 255);
    EXPECT_EQ(red.samples[3], 255);

    const std::string png = tiny_png();
    auto raster = Graphic::load(bytes_of(png), {});
    ASSERT_TRUE(raster) << raster.error().message();
    const auto& file = std::get<RasterGraphic>(raster->content);
    EXPECT_EQ(file.width, 2u);
    EXPECT_EQ(file.height, 1u);
    auto same = raster->render(2, 1);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->samples, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0}));
    auto larger = raster->render(8, 4);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->width, 8u);
    EXPECT_EQ(larger->samples[0], 255);  // straight alpha: the red stays red where it shows

    auto neither = Graphic::load(bytes_of("just some text"), {});
    ASSERT_FALSE(neither);
    EXPECT_EQ(neither.error().kind(), GraphicError::Kind::raster);
    EXPECT_TRUE(neither.error().message().starts_with("not a usable image: "));
}

TEST(GraphicTest, CompressedSvgIsCappedAndExternalFilesStayOut) {
    const std::string small =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    EXPECT_TRUE(Graphic::load(gzip(small), {}));
    std::string bomb = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">";
    bomb.append(kMaxSvgBytes, ' ');
    bomb += "</svg>";
    auto refused = Graphic::load(gzip(bomb), {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), GraphicError::Kind::svg);

    // An image referring to a file on disk is not loaded: the document has no base to resolve it.
    auto outside = Graphic::load(bytes_of(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" "
        "height=\"4\"><image width=\"4\" height=\"4\" xlink:href=\"file:///usr/share/pixmaps/debian-logo.png\"/>"
        "</svg>"), {});
    ASSERT_TRUE(outside);
    auto drawn = *outside->render(4, 4);
    for (std::size_t i = 3; i < drawn.samples.size(); i += 4) EXPECT_EQ(drawn.samples[i], 0);
}

struct ResizeCase {
    const char* name;
    std::uint32_t source_width, source_height, width, height;
};

// Whatever the direction on each axis, the graphic drawn row by row as its rows are decoded is
// the whole picture resized, within a level; at its own size it is its own pixels.
TEST(GraphicTest, RasterIsResizedAsItsRowsAreDecoded) {
    const ResizeCase cases[] = {
        {"shrunk", 97, 61, 13, 9},
        {"shrunk_to_one_pixel", 40, 30, 1, 1},
        {"grown", 9, 7, 50, 31},
        {"wider_and_flatter", 20, 60, 70, 11},
        {"narrower_and_taller", 60, 20, 11, 70},
        {"one_axis_kept", 48, 48, 48, 13},
        {"own_size", 23, 17, 23, 17},
    };
    for (const auto& c : cases) {
        const RgbaImage8 source = pattern(c.source_width, c.source_height);
        const RgbaImage8 expected = c.width == c.source_width && c.height == c.source_height
                                        ? source
                                        : reference_resize(source, c.width, c.height);
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (interlaced ? ", interlaced" : ""));
            auto graphic = Graphic::load(bytes_of(png_of(source, interlaced)), {});
            ASSERT_TRUE(graphic) << graphic.error().message();
            auto drawn = graphic->render(c.width, c.height);
            ASSERT_TRUE(drawn) << drawn.error().message();
            ASSERT_EQ(drawn->samples.size(), expected.samples.size());
            int worst = 0;
            for (std::size_t i = 0; i < expected.samples.size(); ++i)
                worst = std::max(worst, std::abs(int(drawn->samples[i]) - int(expected.samples[i])));
            EXPECT_LE(worst, c.width == c.source_width && c.height == c.source_height ? 0 : 1);
        }
    }
}

// A PNG cut short or with a damaged chunk is refused as it is kept; one whose chunks are whole but
// whose compressed picture is broken fails where it is drawn, as a graphic error the export
// reports, never as a picture with a hole in it.
TEST(GraphicTest, DamagedRasterFilesAreRefused) {
    const std::string whole = png_of(pattern(64, 64));
    const auto idat = whole.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const std::size_t length = std::size_t(std::uint8_t(whole[idat - 4])) << 24 | std::size_t(std::uint8_t(whole[idat - 3])) << 16 |
                               std::size_t(std::uint8_t(whole[idat - 2])) << 8 | std::uint8_t(whole[idat - 1]);
    std::string flipped = whole;
    flipped[idat + 4 + length / 2] = static_cast<char>(flipped[idat + 4 + length / 2] ^ 0x55);
    // Whole chunks, but compressed rows for only half the picture.
    const std::string broken = png_from_raw(64, 64, std::string(32 * (1 + 64 * 4), '\0'));
    for (const auto& [bytes, refusal] : {std::pair{whole.substr(0, idat + length / 2), "the file ends inside its IDAT chunk"},
                                         std::pair{flipped, "its IDAT chunk is damaged"}}) {
        auto refused = Graphic::load(bytes_of(bytes), {});
        ASSERT_FALSE(refused) << refusal;
        EXPECT_EQ(refused.error().message(), std::string("not a usable image: ") + refusal);
    }

    // A damaged ancillary chunk is dropped, as libpng drops it.
    std::string noted = whole;
    noted.insert(33, std::string("\0\0\0\x03tEXta\0b\0\0\0\0", 15));
    auto kept = Graphic::load(bytes_of(noted), {});
    ASSERT_TRUE(kept) << kept.error().message();
    EXPECT_TRUE(kept->render(16, 16));

    auto graphic = Graphic::load(bytes_of(broken), {});
    ASSERT_TRUE(graphic) << graphic.error().message();
    auto drawn = graphic->render(16, 16);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().kind(), GraphicError::Kind::raster);
    EXPECT_TRUE(drawn.error().message().starts_with("not a usable image: ")) << drawn.error().message();
    RgbaImage8 target(200, 200);
    WatermarkOverlay watermark{*graphic, {0.2f, 0.05f, 1.0f, 8}};
    EXPECT_FALSE(watermark.draw_onto(TargetImage::of(target), OutputSpace::srgb));
}

// A raster graphic far larger than it is drawn costs little more than its file while it is
// decoded and resampled; one past the export's own size, or whose image data can't fill its
// header's claim, is refused from its header before anything is decoded.
TEST(GraphicTest, LargeRasterGraphicsStayWithinBounds) {
    // 4000 × 4000: 64 MB of pixels in about 100 KB of file.
    const std::string file = png_of(4000, 4000, [](std::uint32_t y, std::uint8_t* line) {
        for (std::uint32_t x = 0; x < 4000; ++x) {
            const bool inside = (x / 500 + y / 500) % 2 == 0;
            const std::uint8_t px[4] = {inside ? std::uint8_t(255) : std::uint8_t(0), 128, 0, inside ? std::uint8_t(255) : std::uint8_t(0)};
            std::memcpy(line + x * 4, px, 4);
        }
    });
    auto graphic = Graphic::load(bytes_of(file), {});
    ASSERT_TRUE(graphic) << graphic.error().message();
    reset_peak_memory();
    const auto before = kilobytes("VmRSS:");
    auto drawn = graphic->render(100, 100);
    const auto extra = kilobytes("VmHWM:") - before;
    ASSERT_TRUE(drawn) << drawn.error().message();
    EXPECT_EQ(drawn->width, 100u);
    EXPECT_EQ(drawn->samples[3], 255);                   // the opaque top-left square
    EXPECT_EQ(drawn->samples[(100 * 0 + 20) * 4 + 3], 0);  // and the clear one beside it
    EXPECT_LT(extra, 16 << 10) << "drawing took " << extra << " KB more for 64 MB of pixels";

    // The small picture's header changed to claim 16000 × 16000: its 20 bytes of data could fill
    // 20 KB at most, not a gigabyte.
    std::string claims = tiny_png();
    const unsigned char size[8] = {0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80};
    claims.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(claims.data() + 12), 17));
    for (int i = 0; i < 4; ++i) claims[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    auto unfillable = Graphic::load(bytes_of(claims), {});
    ASSERT_FALSE(unfillable);
    EXPECT_EQ(unfillable.error().message(),
              "not a usable image: a PNG of 16000 × 16000 px needs more data than the file holds");

    // Formats of the image codecs (JPEG, BMP, WebP, TIFF) are theirs: without them, none is read.
    std::string frame = "\xff\xd8\xff\xc0";
    frame += std::string("\x00\x11\x08", 3) + "\x3e\x80" + "\x3e\x80";
    frame += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    auto not_read = Graphic::load(bytes_of(frame), {});
    ASSERT_FALSE(not_read);
    EXPECT_EQ(not_read.error().message(), "not a usable image: not an image format watermarks read");
}

}  // namespace watermark_test
}  // namespace irisel::overlay
