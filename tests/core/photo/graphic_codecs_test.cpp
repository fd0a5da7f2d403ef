// Watermark graphics through the photo decoders: every format they read is drawn as it is, one
// whose data ends before its picture is refused, and a header whose data can't fill it, however
// the file is padded, is refused before anything is allocated for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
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
        if (std::string(kind.name) == "JPEG" || std::string(kind.name) == "BMP")
            EXPECT_EQ(graphic.error().message(),
                      "not a usable image: the file ends before the whole picture: it may have been cut short");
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

}  // namespace graphic_codecs_test
