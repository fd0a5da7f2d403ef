// Watermark graphics through the photo decoders (and GIFs through the watermark's own reader):
// every format is drawn as it is, one whose data ends before its picture is refused, and a header
// whose data can't fill it, however the file is padded, is refused before anything is allocated
// for it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>

#include "core/photo/graphic_codecs.hpp"
#include "engine/overlay/watermark.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace graphic_codecs_test {

using irisel::overlay::Graphic;
using irisel::overlay::GraphicError;
using image_fixtures::Bytes;
using test_support::TempFolder;

std::span<const std::byte> bytes_of(const Bytes& b) { return std::as_bytes(std::span(b)); }
std::span<const std::byte> as_bytes(const std::string& s) { return std::as_bytes(std::span(s)); }

Bytes slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
std::int64_t kilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
    return -1;
}

constexpr std::uint32_t W = 16, H = 8;

// Left half opaque red; right half blue, half transparent where the format holds alpha.
std::vector<std::uint8_t> halves(bool alpha) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            const bool left = x < W / 2;
            out.insert(out.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255)});
            if (alpha) out.push_back(left ? 255 : 128);
        }
    return out;
}

// Stripes of every colour, so that no part of the file's data is redundant.
std::vector<std::uint8_t> busy(std::uint32_t w, std::uint32_t h, int channels) {
    std::vector<std::uint8_t> out(std::size_t{w} * h * channels);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    return out;
}

std::vector<std::uint8_t> without_alpha(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return rgb;
}

struct Kind {
    const char* name;
    bool alpha;
    int tolerance;
};

Bytes encoded(const Kind& kind, std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& rgba,
              const std::filesystem::path& folder) {
    const std::string name = kind.name;
    if (name == "WebP") return image_fixtures::encode_webp(w, h, rgba);
    if (name == "TIFF") {
        image_fixtures::write_tiff(folder / "g.tif", w, h, 4, 8, false, rgba.data());
        return slurp(folder / "g.tif");
    }
    if (name == "JPEG") return image_fixtures::encode_jpeg(w, h, 3, without_alpha(rgba));
    return image_fixtures::encode_bmp(w, h, without_alpha(rgba));
}

const Kind kinds[] = {{"WebP", true, 0}, {"TIFF", true, 0}, {"JPEG", false, 6}, {"BMP", false, 0}};

// Each format is drawn from its own pixels: at its own size, and placed in the middle of a black
// export, its halves where they belong and the export around it untouched.
TEST(GraphicCodecs, EveryFormatOfTheDecodersIsDrawn) {
    TempFolder folder;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<std::uint8_t> rgba = halves(true);
        if (!kind.alpha)
            for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        const Bytes file = encoded(kind, W, H, rgba, folder.path());
        auto graphic = Graphic::load(bytes_of(file), vantrel_core::photo::graphic_codecs());
        ASSERT_TRUE(graphic) << graphic.error().message();
        auto own = graphic->render(W, H);
        ASSERT_TRUE(own) << own.error().message();
        for (const std::uint32_t x : {2u, 13u}) {
            const std::uint8_t* p = &own->samples[(std::size_t{4} * W + x) * 4];
            const std::uint8_t* want = &rgba[(std::size_t{4} * W + x) * 4];
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(p[c], want[c], kind.tolerance) << "x " << x << " channel " << c;
        }

        // On 64 × 32 at half the short side, in the middle: 32 × 16 from (16, 8).
        irisel::RgbaImage8 target(64, 32);
        for (std::size_t i = 3; i < target.samples.size(); i += 4) target.samples[i] = 255;
        irisel::overlay::WatermarkOverlay mark{*graphic, {0.5f, 0.0f, 1.0f, 4}};
        ASSERT_TRUE(mark.draw_onto(irisel::overlay::TargetImage::of(target), irisel::OutputSpace::srgb));
        const auto at = [&](std::uint32_t x, std::uint32_t y) { return &target.samples[(std::size_t{y} * 64 + x) * 4]; };
        EXPECT_NEAR(at(20, 16)[0], 255, kind.tolerance + 1);
        EXPECT_NEAR(at(20, 16)[2], 0, kind.tolerance + 1);
        EXPECT_NEAR(at(43, 16)[0], 0, kind.tolerance + 1);
        EXPECT_NEAR(at(43, 16)[2], kind.alpha ? 128 : 255, kind.tolerance + 1);
        for (const auto& [x, y] : {std::pair{4u, 16u}, std::pair{60u, 16u}, std::pair{32u, 2u}, std::pair{32u, 29u}})
            EXPECT_EQ(at(x, y)[0] + at(x, y)[1] + at(x, y)[2], 0) << x << ", " << y;
    }
}

// A graphic whose file was cut short is no watermark: refused with the decoder's reason, never
// drawn with a hole in it.
TEST(GraphicCodecs, AGraphicCutShortIsRefused) {
    TempFolder folder;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Bytes file = encoded(kind, 256, 256, busy(256, 256, 4), folder.path());
        file.resize(file.size() * 6 / 10);
        auto graphic = Graphic::load(bytes_of(file), vantrel_core::photo::graphic_codecs());
        ASSERT_FALSE(graphic) << "loaded";
        EXPECT_EQ(graphic.error().kind(), GraphicError::Kind::raster);
        EXPECT_TRUE(graphic.error().message().starts_with("not a usable image: ")) << graphic.error().message();
        if (std::string(kind.name) == "JPEG" || std::string(kind.name) == "BMP") {
            EXPECT_EQ(graphic.error().message(),
                      "not a usable image: the file ends before the whole picture: it may have been cut short");
        }
    }
}

void le(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Headers claiming far more than their data: padding earns no pixels. Each is refused from its
// header with the decoder's reason, holding no more than a few MB meanwhile.
TEST(GraphicCodecs, PaddedClaimsAreRefusedSmall) {
    // A 24-bit BMP of 4000 × 4000 (48 MB of rows): 8 MB of padding before its pixel data, then
    // 8 MB of rows.
    Bytes gap = image_fixtures::encode_bmp(1, 1, {0, 0, 0});
    gap.resize(54);
    le(gap, 18, 4000, 4);
    le(gap, 22, 4000, 4);
    gap.resize(54 + (8 << 20), 0);
    le(gap, 10, static_cast<std::uint32_t>(gap.size()), 4);
    Bytes rows = gap;
    rows.resize(rows.size() + (8 << 20), 0x55);

    std::string frame = "\xff\xd8\xff\xc0";
    frame += std::string("\x00\x11\x08", 3) + "\x3e\x80" + "\x3e\x80";
    frame += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    frame += std::string(64 << 10, '\0');
    frame += "\xff\xd9";
    const Bytes jpeg(frame.begin(), frame.end());

    for (const auto& [name, file] : {std::pair{"BMP padded before its rows", gap}, std::pair{"BMP short of rows", rows},
                                     std::pair{"JPEG padded frame", jpeg}}) {
        SCOPED_TRACE(name);
        reset_peak_memory();
        const auto before = kilobytes("VmRSS:");
        auto graphic = Graphic::load(bytes_of(file), vantrel_core::photo::graphic_codecs());
        EXPECT_LT(kilobytes("VmHWM:") - before, 16 << 10);
        ASSERT_FALSE(graphic) << "loaded";
        EXPECT_EQ(graphic.error().kind(), GraphicError::Kind::raster);
        EXPECT_TRUE(graphic.error().message().starts_with("not a usable image: ")) << graphic.error().message();
    }
}

// A PNG chunk whose declared length runs past the end of the file, as libpng would allocate it
// before reading a byte: refused by the chunk's name, for the chunks libpng reads into memory
// (text, profiles, Exif, scale) and one it doesn't know alike.
TEST(GraphicCodecs, APngChunkLongerThanItsFileIsRefusedByName) {
    const std::vector<std::uint16_t> samples(4 * 2 * 4, 200);
    const Bytes png = image_fixtures::encode_png(4, 2, 4, samples, false);
    for (const char* type : {"sCAL", "tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "sPLT", "pCAL", "vaNt"}) {
        SCOPED_TRACE(type);
        Bytes forged(png.begin(), png.begin() + 33);  // signature and IHDR
        for (const std::uint8_t b : {0x40, 0x00, 0x00, 0x00}) forged.push_back(b);
        forged.insert(forged.end(), type, type + 4);
        forged.insert(forged.end(), 64, 0x61);
        auto graphic = Graphic::load(bytes_of(forged), vantrel_core::photo::graphic_codecs());
        ASSERT_FALSE(graphic) << "loaded";
        EXPECT_EQ(graphic.error().message(), fmt::format("not a usable image: the file ends inside its {} chunk", type));
    }
}

// A GIF of w × h on a canvas of the same size (unless given), four palette colours, each pixel
// `index(x, y)`, written as literal codes with a clear code after every second one so that the
// codes stay three bits wide. `padding` bytes of comment come before the picture.
std::string gif_of(std::uint32_t w, std::uint32_t h, const std::function<unsigned(std::uint32_t, std::uint32_t)>& index,
                   std::size_t padding = 0, std::uint32_t canvas_w = 0, std::uint32_t canvas_h = 0) {
    auto le16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    std::string gif = "GIF89a";
    le16(gif, canvas_w ? canvas_w : w);
    le16(gif, canvas_h ? canvas_h : h);
    gif += std::string("\x81\0\0", 3);  // a global palette of four colours
    gif += std::string("\xff\0\0" "\0\xff\0" "\0\0\xff" "\xff\xff\xff", 12);
    for (std::size_t left = padding; left > 0;) {
        const std::size_t n = std::min<std::size_t>(left, 255 * 64);
        gif += "\x21\xfe";
        for (std::size_t block = n; block > 0;) {
            const std::size_t b = std::min<std::size_t>(block, 255);
            gif += static_cast<char>(b);
            gif += std::string(b, 'x');
            block -= b;
        }
        gif += '\0';
        left -= n;
    }
    gif += ',';
    le16(gif, 0);
    le16(gif, 0);
    le16(gif, w);
    le16(gif, h);
    gif += '\0';
    gif += '\x02';  // minimum code size: clear is 4, end 5
    std::string codes;
    std::uint32_t bits = 0;
    int held = 0;
    auto put = [&](unsigned code) {
        bits |= code << held;
        held += 3;
        while (held >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    };
    put(4);
    std::uint64_t n = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            put(index(x, y));
            if (++n % 2 == 0) put(4);
        }
    put(5);
    if (held > 0) codes += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t b = std::min<std::size_t>(255, codes.size() - at);
        gif += static_cast<char>(b);
        gif += codes.substr(at, b);
    }
    gif += '\0';
    gif += ';';
    return gif;
}

// A GIF, which the decoders leave to the watermark's own reader, is drawn from its own pixels;
// one whose data can't make the picture its header claims, however many bytes of comment or
// other blocks pad it, is refused from its data before a canvas is allocated for it, and so is
// one whose data ends early.
TEST(GraphicCodecs, GifGraphicsAreBoundedByThePixelsTheirDataMakes) {
    const auto quarters = [](std::uint32_t x, std::uint32_t y) { return (x < 8 ? 0u : 1u) + (y < 4 ? 0u : 2u); };
    const std::string whole = gif_of(16, 8, quarters);
    auto graphic = Graphic::load(as_bytes(whole), vantrel_core::photo::graphic_codecs());
    ASSERT_TRUE(graphic) << graphic.error().message();
    auto drawn = graphic->render(16, 8);
    ASSERT_TRUE(drawn) << drawn.error().message();
    const auto px = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &drawn->samples[(std::size_t{y} * 16 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(px(15, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(px(0, 7), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(px(15, 7), (std::vector<int>{255, 255, 255, 255}));

    // Claims of 16000 × 16000 (a gigabyte of RGBA) over a few bytes of codes, padded with 64 KB of
    // comments: enough for a ratio on the file's size, no pixels.
    const auto zero = [](std::uint32_t, std::uint32_t) { return 0u; };
    std::string claims = gif_of(2, 1, zero, 64 << 10);
    for (const std::size_t at : {std::size_t{6}, claims.find(',') + 5}) {
        claims[at] = '\x80', claims[at + 1] = '\x3e', claims[at + 2] = '\x80', claims[at + 3] = '\x3e';
    }
    const std::string small_picture = gif_of(2, 1, zero, 64 << 10, 16000, 16000);
    std::string cut = gif_of(64, 64, quarters);
    cut.resize(cut.size() / 2);
    std::string ended = gif_of(64, 64, quarters);
    ended.insert(ended.find(',') + 11, std::string("\x01\x2c\0", 3));  // a first block of one byte: clear and end

    struct Case {
        const char* name;
        std::string file;
        const char* refusal;
    };
    const Case cases[] = {
        {"picture claims 16000 x 16000", claims, "its image data ends before the picture does"},
        {"canvas claims 16000 x 16000", small_picture, "a GIF of 16000 × 16000 px needs more data than the file holds"},
        {"cut short", cut, "the file ends inside its image data"},
        {"codes end early", ended, "its image data ends before the picture does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_peak_memory();
        const auto before = kilobytes("VmRSS:");
        auto loaded = Graphic::load(as_bytes(c.file), vantrel_core::photo::graphic_codecs());
        std::optional<std::string> refused;
        if (!loaded) refused = loaded.error().message();
        else if (auto r = loaded->render(100, 100); !r) refused = r.error().message();
        EXPECT_LT(kilobytes("VmHWM:") - before, 16 << 10);
        ASSERT_TRUE(refused) << "drawn";
        EXPECT_EQ(*refused, std::string("not a usable image: ") + c.refusal);
    }
}

}  // namespace graphic_codecs_test
