/*
 * Loads watermark graphics and lays out watermark text, then draws either into straight-alpha RGBA
 * images. Graphic::load tells SVG from raster by the first bytes; SVG is parsed at once, while a
 * raster the codecs don't take is kept as file bytes and decoded in each Graphic::render. Text
 * takes the SVG path too: text_document writes a small document, text_svg parses and measures it,
 * and render_text stretches the measured box over the image. All SVG drawing goes through
 * render_with, which owns the cairo surface. Fonts are listed separately, through fontconfig.
 */
#include "engine/overlay/graphic.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/unicode.hpp"
#include "engine/overlay/raster_file.hpp"
#include "fmt/format.h"

namespace irisel::overlay {
namespace {

// Takes over the caller's single reference; the last SvgTree copy releases it.
SvgTree own(RsvgHandle* handle) {
    return SvgTree(handle, [](RsvgHandle* h) { g_object_unref(h); });
}

// Frees the error as well as reading it, so callers that ignore the text still call this to avoid
// a leak. The pointer must not be used afterwards.
std::string take_error(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// Inflates gzip data, refusing more than kMaxSvgBytes of output.
std::expected<std::vector<std::byte>, std::string> gunzip(std::span<const std::byte> bytes) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer rather than a zlib
    // one.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::unexpected("can't start decompression");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    std::vector<std::byte> out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= kMaxSvgBytes) {
            inflateEnd(&z);
            return std::unexpected(fmt::format("the decompressed document exceeds {} bytes", kMaxSvgBytes));
        }
        // Leaves room for one byte over the limit, so a document of exactly kMaxSvgBytes can still
        // reach its end while a longer one shows itself. With 100 bytes left, the chunk is 101.
        const std::size_t chunk = std::min<std::size_t>(1 << 16, kMaxSvgBytes - out.size() + 1);
        const std::size_t at = out.size();
        out.resize(at + chunk);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        z.avail_out = static_cast<uInt>(chunk);
        status = inflate(&z, Z_NO_FLUSH);
        // Drops the part of the chunk that inflate didn't fill, so out.size() is the true output
        // length for the limit checks and the next write position.
        out.resize(at + chunk - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0) status = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    // Input that stops early leaves the loop with another status, so only a stream that reached
    // its end and passed its checksum is accepted.
    if (status != Z_STREAM_END) return std::unexpected("damaged compressed data");
    if (out.size() > kMaxSvgBytes)
        return std::unexpected(fmt::format("the decompressed document exceeds {} bytes", kMaxSvgBytes));
    return out;
}

// Parsed from bytes with no base URI, so the document can't reach files or the network.
std::expected<SvgTree, std::string> parse_svg(std::span<const std::byte> bytes) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) return std::unexpected(take_error(error));
    return own(handle);
}

// Premultiplied cairo ARGB32 (native-endian words) to straight RGBA.
RgbaImage8 straight_from(cairo_surface_t* surface, std::uint32_t w, std::uint32_t h) {
    // Cairo may hold back drawing; the pixels can be read directly only after a flush.
    cairo_surface_flush(surface);
    RgbaImage8 image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t word;
            // Rows are stride bytes apart, which can be more than w * 4. Reading a whole word
            // keeps the shifts below right on either byte order.
            std::memcpy(&word, data + std::size_t(y) * stride + x * 4, 4);
            const std::uint8_t a = word >> 24;
            const std::uint8_t pre[3] = {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                         static_cast<std::uint8_t>(word)};
            std::uint8_t* out = &image.samples[(std::size_t(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                if (a == 255) {
                    out[c] = pre[c];
                } else if (a == 0) {
                    out[c] = 0;
                } else {
                    // Undoes the premultiplication, the added 0.5 rounding to nearest: a stored 20
                    // at alpha 51 is 20 / 0.2 = 100. Alpha 0 is handled above because it would
                    // divide by zero.
                    const double v = pre[c] / (a / 255.0) + 0.5;
                    out[c] = static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, v)));
                }
            }
            out[3] = a;
        }
    }
    return image;
}

// Runs draw on a new surface and returns its pixels as straight RGBA. Cairo starts an image
// surface cleared, so whatever draw leaves untouched comes out transparent. The context is only
// lent to draw and must not be kept. A zero side is drawn as 1, since the image needs at least one
// pixel.
template <class Draw>
RgbaImage8 render_with(std::uint32_t width, std::uint32_t height, Draw&& draw) {
    const std::uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
    if (w > 32767 || h > 32767) return RgbaImage8(width, height);  // beyond what a pixmap can hold
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    RgbaImage8 image = straight_from(surface, w, h);
    cairo_surface_destroy(surface);
    return image;
}

// Width and height are in the units in force after the caller's transform, not in output pixels. A
// drawing error is freed and dropped, so the image keeps whatever was drawn before it.
void render_tree(RsvgHandle* handle, cairo_t* cr, double width, double height) {
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) take_error(error);
}

// Works on single characters of the input, so the entities it adds aren't escaped again: "a<b"
// becomes "a&lt;b". Bytes of multi-byte UTF-8 characters pass through unchanged. Apostrophes are
// left alone, which matters to text_document's quoting.
std::string escape_xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes the fewest digits that read back as the same float, without an exponent and whatever the
// locale: 2.5 gives "2.5" and 1e-7 gives "0.0000001". The buffer holds the longest float in this
// form.
std::string shortest(float v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string GraphicError::message() const {
    switch (kind_) {
        case Kind::read: return fmt::format("couldn't read the graphic: {}", cause_);
        case Kind::svg: return fmt::format("not a usable SVG: {}", cause_);
        case Kind::raster: return fmt::format("not a usable image: {}", cause_);
    }
    return cause_;
}

std::expected<Graphic, GraphicError> Graphic::load(std::span<const std::byte> bytes, const RasterCodecs& codecs) {
    // A lowercased copy of at most 512 bytes makes the markup tests below ignore case; the bytes
    // that get parsed aren't altered.
    std::string head(std::min<std::size_t>(bytes.size(), 512), '\0');
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        head[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const bool gzip = bytes.size() >= 2 && bytes[0] == std::byte{0x1F} && bytes[1] == std::byte{0x8B};
    const auto start = head.find_first_not_of(" \t\r\n\f\v");
    // Gzip data is taken for a compressed SVG without looking inside. Otherwise "<svg" must occur
    // within the first 512 bytes, or "<?xml" must come first after white space, which covers a
    // root element pushed further down by a long prologue.
    const bool svg = head.find("<svg") != std::string::npos ||
                     (start != std::string::npos && head.compare(start, 5, "<?xml") == 0) || gzip;
    if (svg) {
        std::vector<std::byte> inflated;
        if (gzip) {
            auto plain = gunzip(bytes);
            if (!plain) return std::unexpected(GraphicError::svg(plain.error()));
            inflated = std::move(*plain);
            // From here bytes points into inflated, which is therefore declared outside this block
            // and must live until the parse is over.
            bytes = inflated;
        }
        auto tree = parse_svg(bytes);
        if (!tree) return std::unexpected(GraphicError::svg(tree.error()));
        gdouble w = 0, h = 0;
        // Fails when the document's width and height can't be turned into pixels, as with
        // percentages. The viewBox then gives the size: "0 0 200 50" makes the graphic 200 by 50.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(tree->get(), &w, &h)) {
            gboolean has_w, has_h, has_box;
            RsvgLength lw, lh;
            RsvgRectangle box;
            rsvg_handle_get_intrinsic_dimensions(tree->get(), &has_w, &lw, &has_h, &lh, &has_box, &box);
            if (!has_box) return std::unexpected(GraphicError::svg("the document has no size"));
            w = box.width;
            h = box.height;
        }
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes; render divides by both.
        if (!(w > 0) || !(h > 0)) return std::unexpected(GraphicError::svg("the document has no size"));
        return Graphic{SvgGraphic{*tree, static_cast<float>(w), static_cast<float>(h)}};
    }
    // An empty optional means the codecs leave this format alone, and the file goes on to the
    // header check below. An error inside the optional is final.
    if (std::optional<RasterDecode> decoded = codecs ? codecs(bytes) : std::nullopt) {
        if (!*decoded) return std::unexpected(GraphicError::raster(decoded->error()));
        if (decoded->value().width == 0 || decoded->value().height == 0)
            return std::unexpected(GraphicError::raster("the image has no pixels"));
        auto pixels = std::make_shared<const RgbaImage8>(std::move(decoded->value()));
        const std::uint32_t w = pixels->width, h = pixels->height;
        return Graphic{RasterGraphic{nullptr, std::move(pixels), w, h}};
    }
    auto header = read_raster_header(bytes, kMaxGraphicPixels);
    if (!header) return std::unexpected(GraphicError::raster(header.error()));
    // The caller's bytes are only borrowed, so they are copied for the later decodes; the shared
    // pointer lets copies of the Graphic use one buffer.
    return Graphic{RasterGraphic{std::make_shared<const std::vector<std::byte>>(bytes.begin(), bytes.end()), nullptr,
                                 header->width, header->height}};
}

std::expected<RgbaImage8, GraphicError> Graphic::render(std::uint32_t width, std::uint32_t height) const {
    const std::uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
    if (const auto* svg = std::get_if<SvgGraphic>(&content)) {
        return render_with(w, h, [&](cairo_t* cr) {
            // Each axis has its own factor, so the graphic fills the image even if its proportions
            // differ: 200 by 50 drawn at 400 by 200 is scaled by 2 and by 4. The caller keeps the
            // aspect ratio.
            cairo_scale(cr, w / double(svg->width), h / double(svg->height));
            render_tree(svg->tree.get(), cr, svg->width, svg->height);
        });
    }
    const auto& raster = std::get<RasterGraphic>(content);
    if (raster.width == 0 || raster.height == 0) return RgbaImage8(w, h);
    RasterResampler resampler(raster.width, raster.height, w, h);
    if (raster.pixels) {
        push_rows(raster.pixels->samples.data(), std::size_t{raster.width} * 4, raster.height, resampler);
        return resampler.take();
    }
    if (!raster.file) return RgbaImage8(w, h);
    // Rows reach the resampler while the file is being decoded, so its result is taken only once
    // the decode has succeeded; a partial picture is never returned.
    if (auto decoded = decode_raster(*raster.file, kMaxGraphicPixels, resampler); !decoded)
        return std::unexpected(GraphicError::raster(decoded.error()));
    return resampler.take();
}

// Loads a configuration of its own, released with the last FontDatabase copy. If loading fails the
// pointer is null, which font_families answers with an empty list.
FontDatabase system_fonts() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    return FontDatabase(config, [](FcConfig* c) {
        if (c) FcConfigDestroy(c);
    });
}

std::vector<std::string> font_families(const FontDatabase& fonts) {
    std::vector<std::string> names;
    if (!fonts) return names;
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        // The font set and the strings and character sets read from it belong to the
        // configuration: they are not freed here, and the name is copied.
        FcFontSet* faces = FcConfigGetFonts(fonts.get(), set);
        if (!faces) continue;
        for (int i = 0; i < faces->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
            const std::string name(reinterpret_cast<const char*>(family));
            if (name.empty() || name[0] == '#' || name[0] == '.') continue;
            // The face's character map (as fontconfig read it from the font file) must cover A–Z, a–z.
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(faces->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch || !charset) continue;
            bool letters = true;
            // In ASCII a lower-case letter is its capital plus 32, so one loop tests both; it
            // stops at the first letter missing.
            for (FcChar32 c = 'A'; c <= 'Z' && letters; ++c) letters = FcCharSetHasChar(charset, c) && FcCharSetHasChar(charset, c + 32);
            if (letters) names.push_back(name);
        }
    }
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Sorted before std::unique, which drops only adjacent equals: the regular and bold faces of a
    // family both add its name.
    std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return lower(a) < lower(b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string text_document(const TextOverlay& overlay) {
    std::string family = overlay.font;
    // The family stands between apostrophes inside the font-family attribute, and one in the name
    // would end it early.
    std::erase(family, '\'');
    const std::string text(base::trim_white_space(overlay.text));
    // At font size 100, letter spacing given in fractions of the font size is multiplied by 100 to
    // match: 0.25 becomes 25. xml:space keeps runs of spaces inside the text.
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text x=\"0\" y=\"0\" "
        "font-family=\"'{}', sans-serif\" font-size=\"100\" font-weight=\"{}\" letter-spacing=\"{}\" "
        "fill=\"#{:02x}{:02x}{:02x}\" xml:space=\"preserve\">{}</text></svg>",
        escape_xml(family), overlay.bold ? 700 : 400, shortest(overlay.letter_spacing * 100.0f), overlay.color[0],
        overlay.color[1], overlay.color[2], escape_xml(text));
}

std::optional<TextSvg> text_svg(const FontDatabase&, const TextOverlay& overlay) {
    if (base::trim_white_space(overlay.text).empty()) return std::nullopt;
    const std::string document = text_document(overlay);
    auto tree = parse_svg(std::as_bytes(std::span(document)));
    if (!tree) return std::nullopt;
    // The viewport must match the one render_text draws with, or the measured box wouldn't fit the
    // drawing. The baseline is at y = 0, so the part of the text above it has negative y.
    RsvgRectangle viewport{0, 0, 10, 10}, ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(tree->get(), nullptr, &viewport, &ink, &logical, &error)) {
        take_error(error);
        return std::nullopt;
    }
    // Text without extent is refused, because render_text divides by the box's width and height.
    if (!(logical.width > 0) || !(logical.height > 0)) return std::nullopt;
    return TextSvg{*tree, static_cast<float>(logical.x), static_cast<float>(logical.y),
                   static_cast<float>(logical.x + logical.width), static_cast<float>(logical.y + logical.height),
                   overlay.vertical};
}

RgbaImage8 render_text(const TextSvg& text, std::uint32_t width, std::uint32_t height) {
    if (width > 536870911u) return RgbaImage8(width, height);
    const double tw = text.right - text.left, th = text.bottom - text.top;
    return render_with(width, height, [&](cairo_t* cr) {
        const double w = std::max(width, 1u), h = std::max(height, 1u);
        // Text 200 wide and 50 high drawn into 50 by 200: (left, top) lands at (0, 200) and
        // (right, top) at (0, 0), so the line reads upwards.
        if (text.vertical) {
            // x' = (w / th)(y − top), y' = h − (h / tw)(x − left): a quarter turn counter-clockwise.
            cairo_matrix_t m{0, -h / tw, w / th, 0, -(w / th) * text.top, h + (h / tw) * text.left};
            cairo_transform(cr, &m);
        } else {
            // Cairo applies the last transform first: the box's corner moves to the origin, then
            // the box is scaled to the image.
            cairo_scale(cr, w / tw, h / th);
            cairo_translate(cr, -text.left, -text.top);
        }
        render_tree(text.tree.get(), cr, 10, 10);
    });
}

}  // namespace irisel::overlay
