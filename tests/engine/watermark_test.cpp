#include <gtest/gtest.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/overlay/watermark.hpp"

// The bytes this program holds through operator new, and the most it held since the last reset.
namespace {
std::atomic<std::int64_t> held{0}, peak_held{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const auto now = held += static_cast<std::int64_t>(malloc_usable_size(p));
    for (auto peak = peak_held.load(); now > peak && !peak_held.compare_exchange_weak(peak, now);) {}
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    held -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace irisel::overlay {
namespace watermark_test {

std::span<const std::byte> bytes_of(const std::string& s) { return std::as_bytes(std::span(s)); }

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

// A 2 × 1 RGBA PNG: opaque red, then transparent.
std::string tiny_png() {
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
    be32(ihdr, 2);
    be32(ihdr, 1);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    const unsigned char raw[] = {0, 255, 0, 0, 255, 0, 0, 0, 0};
    std::vector<Bytef> packed(64);
    uLongf size = packed.size();
    compress(packed.data(), &size, raw, sizeof raw);
    chunk(png, "IDAT", std::string(reinterpret_cast<char*>(packed.data()), size));
    chunk(png, "IEND", "");
    return png;
}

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
    watermark.draw_onto(TargetImage::of(target), OutputSpace::srgb);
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
    auto capitals = Graphic::load(bytes_of("  \n<?XML VERSION=\"1.0\"?><NOTE/>"));
    ASSERT_FALSE(capitals);
    EXPECT_EQ(capitals.error().kind(), GraphicError::Kind::svg);
    EXPECT_TRUE(capitals.error().message().starts_with("not a usable SVG: "));

    auto svg = Graphic::load(bytes_of(
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
        "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>"));
    ASSERT_TRUE(svg) << svg.error().message();
    ASSERT_TRUE(std::holds_alternative<SvgGraphic>(svg->content));
    EXPECT_EQ(std::get<SvgGraphic>(svg->content).width, 20.0f);
    auto red = svg->render(4, 2);
    EXPECT_EQ(red.samples[0], 255);
    EXPECT_EQ(red.samples[3], 255);

    const std::string png = tiny_png();
    auto raster = Graphic::load(bytes_of(png));
    ASSERT_TRUE(raster) << raster.error().message();
    const auto& image = std::get<RgbaImage8>(raster->content);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.samples[0], 255);
    EXPECT_EQ(image.samples[7], 0);
    auto same = raster->render(2, 1);
    EXPECT_EQ(same.samples, image.samples);
    auto larger = raster->render(8, 4);
    EXPECT_EQ(larger.width, 8u);
    EXPECT_EQ(larger.samples[0], 255);  // straight alpha: the red stays red where it shows

    auto neither = Graphic::load(bytes_of("just some text"));
    ASSERT_FALSE(neither);
    EXPECT_EQ(neither.error().kind(), GraphicError::Kind::raster);
    EXPECT_TRUE(neither.error().message().starts_with("not a usable image: "));
}

TEST(GraphicTest, CompressedSvgIsCappedAndExternalFilesStayOut) {
    const std::string small =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    EXPECT_TRUE(Graphic::load(gzip(small)));
    std::string bomb = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">";
    bomb.append(kMaxSvgBytes, ' ');
    bomb += "</svg>";
    auto refused = Graphic::load(gzip(bomb));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), GraphicError::Kind::svg);

    // An image referring to a file on disk is not loaded: the document has no base to resolve it.
    auto outside = Graphic::load(bytes_of(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" "
        "height=\"4\"><image width=\"4\" height=\"4\" xlink:href=\"file:///usr/share/pixmaps/debian-logo.png\"/>"
        "</svg>"));
    ASSERT_TRUE(outside);
    auto drawn = outside->render(4, 4);
    for (std::size_t i = 3; i < drawn.samples.size(); i += 4) EXPECT_EQ(drawn.samples[i], 0);
}

// A raster graphic far larger than it is drawn costs little more than its own pixels while it is
// resampled; an image past the export's own size is refused from its header.
TEST(GraphicTest, LargeRasterGraphicsStayWithinBounds) {
    RgbaImage8 large(2000, 2000);
    for (std::size_t i = 0; i < large.samples.size(); ++i) large.samples[i] = static_cast<std::uint8_t>(i * 7 % 251);
    const Graphic graphic{std::move(large)};
    peak_held = held.load();
    const auto before = held.load();
    auto drawn = graphic.render(100, 100);
    const auto extra = peak_held.load() - before;
    EXPECT_EQ(drawn.width, 100u);
    EXPECT_LT(extra, 4 << 20) << "resampling took " << extra << " bytes for a 16 MB image";

    // A JPEG frame header of 30000 × 20000, with nothing after it.
    std::string jpeg = "\xff\xd8\xff\xc0";
    jpeg += std::string("\x00\x11\x08", 3) + "\x4e\x20" + "\x75\x30";
    jpeg += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    auto refused = Graphic::load(bytes_of(jpeg));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "not a usable image: the image is too large (30000 × 20000 px)");
}

}  // namespace watermark_test
}  // namespace irisel::overlay
