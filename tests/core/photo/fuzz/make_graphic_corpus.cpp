// Writes the seed files of the watermark graphic fuzz corpus into the folder given: a small
// graphic of each format the picker offers (GIF, PNG, BMP, JPEG, WebP, TIFF, SVG and .svgz), and
// forged ones where each lets bytes hide or claims more than its data holds: GIF comments,
// extensions and canvases, a PNG's ancillary chunks and a size its IDAT can't fill, a BMP's gap,
// a JPEG frame padded with zeros, SVGs without a size or of a huge one, each also cut short; and a
// PNG whose image data goes on past its rows.
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/forged_photos.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace {

using image_fixtures::Bytes;

void le16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void append(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// A GIF of w × h on its canvas, four colours, literal 3-bit codes with a clear code after every
// second one; `blocks` (extensions, already framed) come before the picture.
Bytes gif(std::uint32_t w, std::uint32_t h, std::uint32_t canvas_w, std::uint32_t canvas_h, std::string_view blocks,
          bool interlaced = false) {
    Bytes g;
    append(g, "GIF89a");
    le16(g, canvas_w);
    le16(g, canvas_h);
    append(g, std::string_view("\x81\0\0" "\xff\0\0" "\0\xff\0" "\0\0\xff" "\xff\xff\xff", 15));
    append(g, blocks);
    g.push_back(',');
    le16(g, 0);
    le16(g, 0);
    le16(g, w);
    le16(g, h);
    g.push_back(interlaced ? 0x40 : 0);
    g.push_back(2);
    Bytes codes;
    std::uint32_t bits = 0;
    int held = 0;
    auto put = [&](unsigned code) {
        bits |= code << held;
        for (held += 3; held >= 8; held -= 8, bits >>= 8) codes.push_back(static_cast<std::uint8_t>(bits));
    };
    put(4);
    for (std::uint64_t n = 0; n < std::uint64_t{w} * h; ++n) {
        put(static_cast<unsigned>((n % w) * 4 / w));
        if (n % 2 == 1) put(4);
    }
    put(5);
    if (held > 0) codes.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        g.push_back(static_cast<std::uint8_t>(n));
        g.insert(g.end(), codes.begin() + at, codes.begin() + at + n);
    }
    g.push_back(0);
    g.push_back(';');
    return g;
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
void put_be32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
// The chunk at `at` gets its CRC right again.
void fix_crc(Bytes& png, std::size_t at) {
    const std::uint32_t length = be32(png, at);
    put_be32(png, at + 8 + length, static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, length + 4)));
}
Bytes chunk(std::string_view type, std::string_view body) {
    Bytes c(4);
    put_be32(c, 0, static_cast<std::uint32_t>(body.size()));
    append(c, type);
    append(c, body);
    c.resize(c.size() + 4);
    fix_crc(c, 0);
    return c;
}

Bytes gzip(std::string_view text) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, text.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes cut(Bytes b) {
    b.resize(b.size() * 6 / 10);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace image_fixtures;
    if (argc != 2) return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto put = [&](const std::string& name, const Bytes& bytes) {
        test_support::write_bytes(out / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    auto put_with_cut = [&](const std::string& name, const Bytes& bytes) {
        put(name, bytes);
        put("cut_" + name, cut(bytes));
    };
    auto text = [](std::string_view s) { return Bytes(s.begin(), s.end()); };

    std::vector<std::uint8_t> rgba(16 * 8 * 4), rgb;
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 128 + i % 97 : i * 37 % 251);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) rgb.push_back(rgba[i]);

    // A PNG whose image data goes on past its rows.
    put_with_cut("png_going_on_after_its_rows.png", forged_photos::png_going_on_after_its_rows(1 << 16, true, true));

    // GIFs: plain, interlaced, after a graphic control, a looping and a comment block; a canvas
    // larger than its picture; claims of 16000 × 16000 over a few codes padded with comments.
    put_with_cut("quarters.gif", gif(16, 8, 16, 8, {}));
    put("interlaced.gif", gif(16, 8, 16, 8, {}, true));
    const std::string control("\x21\xf9\x04\x01\0\0\x03\0", 8);
    const std::string looping("\x21\xff\x0bNETSCAPE2.0\x03\x01\0\0\0", 19);
    const std::string comment("\x21\xfe\x05hello\0", 9);
    put("extensions.gif", gif(16, 8, 16, 8, control + looping + comment));
    put("small_on_canvas.gif", gif(4, 2, 40, 20, {}));
    std::string padding;
    for (int i = 0; i < 8; ++i) padding += "\x21\xfe\xff" + std::string(255, 'x') + std::string(1, '\0');
    Bytes claims = gif(2, 1, 16000, 16000, padding);
    for (std::size_t i = 0; i + 10 < claims.size(); ++i)
        if (claims[i] == ',' && claims[i + 1] == 0 && claims[i + 2] == 0 && claims[i + 3] == 0 && claims[i + 4] == 0) {
            claims[i + 5] = 0x80, claims[i + 6] = 0x3e, claims[i + 7] = 0x80, claims[i + 8] = 0x3e;
            break;
        }
    put("picture_claims_16000.gif", claims);
    put("canvas_claims_16000.gif", gif(2, 1, 16000, 16000, padding));
    Bytes ended = gif(64, 64, 64, 64, {});
    const std::size_t data = 13 + 12 + 10 + 1;  // header, palette, image descriptor, code size
    ended.insert(ended.begin() + data, {0x01, 0x2c, 0x00});
    put("codes_end_early.gif", ended);

    // PNGs: RGBA, grey, 16-bit, with text and an unknown chunk before the data; a size its data
    // can't fill.
    put_with_cut("rgba.png", encode_png(16, 8, 4, std::vector<std::uint16_t>(rgba.begin(), rgba.end()), false));
    put("grey16.png", encode_png(2, 2, 1, {1, 65535, 300, 40000}, true));
    put("grey_alpha.png", encode_png(2, 1, 2, {10, 255, 200, 0}, false));
    Bytes ancillary = encode_png(16, 8, 3, std::vector<std::uint16_t>(rgb.begin(), rgb.end()), false);
    Bytes extra = chunk("tEXt", std::string("Comment\0") + std::string(300, 'c'));
    const Bytes unknown = chunk("vaNt", std::string(64, '\x55'));
    extra.insert(extra.end(), unknown.begin(), unknown.end());
    ancillary.insert(ancillary.begin() + 33, extra.begin(), extra.end());
    put_with_cut("ancillary_chunks.png", ancillary);
    Bytes huge = encode_png(16, 8, 4, std::vector<std::uint16_t>(rgba.begin(), rgba.end()), false);
    put_be32(huge, 16, 16000);
    put_be32(huge, 20, 16000);
    fix_crc(huge, 8);
    put("claims_16000.png", huge);
    // Chunks declaring a gigabyte in a file of a few dozen bytes.
    for (const char* type : {"sCAL", "zTXt", "iCCP"}) {
        Bytes forged(huge.begin(), huge.begin() + 33);
        append(forged, std::string_view("\x40\0\0\0", 4));
        append(forged, type);
        forged.resize(forged.size() + 64, 0x61);
        put(std::string("chunk_claims_1g_") + type + ".png", forged);
    }

    // The photo decoders' formats.
    put_with_cut("rgb.bmp", encode_bmp(16, 8, rgb));
    Bytes gap = encode_bmp(1, 1, {0, 0, 0});
    gap.resize(54);
    for (int i = 0; i < 4; ++i) gap[18 + i] = static_cast<std::uint8_t>(4000 >> (8 * i)), gap[22 + i] = gap[18 + i];
    gap.resize(54 + 2048, 0);
    for (int i = 0; i < 4; ++i) gap[10 + i] = static_cast<std::uint8_t>(gap.size() >> (8 * i));
    put("gap_claims_4000.bmp", gap);
    put_with_cut("rgb.jpg", encode_jpeg(16, 8, 3, rgb));
    std::string frame = "\xff\xd8\xff\xc0";
    frame += std::string("\x00\x11\x08\x3e\x80\x3e\x80\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 17);
    frame += std::string(2048, '\0') + "\xff\xd9";
    put("padded_frame_16000.jpg", text(frame));
    put_with_cut("rgba.webp", encode_webp(16, 8, rgba));
    const std::filesystem::path scratch = out / "scratch.tif";
    write_tiff(scratch, 16, 8, 4, 8, false, rgba.data());
    put_with_cut("rgba.tif", text(test_support::read_bytes(scratch)));
    std::filesystem::remove(scratch);

    // SVGs: plain, behind an XML prolog, gzip'd, with only a view box, with no size, huge.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"16\"><rect width=\"16\" height=\"16\" "
        "fill=\"#f00\"/><circle cx=\"24\" cy=\"8\" r=\"6\" fill=\"#00f\" opacity=\"0.5\"/></svg>";
    put_with_cut("shapes.svg", text(svg));
    put("prolog.svg", text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg));
    put_with_cut("shapes.svgz", gzip(svg));
    put("view_box.svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 2\"><path d=\"M0 0L4 2\" "
                             "stroke=\"#fff\"/></svg>"));
    put("no_size.svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\"><text x=\"0\" y=\"10\">A</text></svg>"));
    put("huge.svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e9\" height=\"3\"><rect width=\"1e9\" "
                         "height=\"3\" fill=\"#0f0\"/></svg>"));
    return 0;
}
