/*
 * Turns the watermark settings into a text layout or a loaded graphic and draws it into the
 * image's own samples. Control enters through vantrel_watermark_draw, which calls draw_onto; that
 * renders the mark, wraps the image as a target and lets the overlay blend it. Text needs the
 * shared font collection, built on first use by adding the built-in fonts to fontconfig's current
 * configuration. An empty mark counts as success and leaves the image as it was.
 */
#include "io/export/watermark.hpp"

#include "engine/overlay/watermark.hpp"
#include "io/export/watermark_stack.hpp"

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <fmt/format.h>

extern "C" {
// Each pair of symbols brackets the bytes of one embedded font file; its size is the distance
// between them.
extern const unsigned char vantrel_inter_regular[];
extern const unsigned char vantrel_inter_regular_end[];
extern const unsigned char vantrel_inter_bold[];
extern const unsigned char vantrel_inter_bold_end[];
}

namespace vantrel_io::export_::watermark {
namespace {

// A graphic file larger than this is refused before it is read.
constexpr std::uint64_t max_graphic_bytes = 256ull << 20;

// Font files are opened by name by the text layout, so each built-in font becomes a memory file
// that stays open for the life of the process and is reached through /proc/self/fd.
void add_memory_font(FcConfig* config, const char* name, const unsigned char* begin, const unsigned char* end) {
    // Close-on-exec keeps the descriptor out of programs this process starts. Any failure in this
    // function just leaves the font out, and the remaining setup goes on.
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return;
    std::size_t done = 0;
    const std::size_t size = static_cast<std::size_t>(end - begin);
    // write may take fewer bytes than asked, so the loop continues from where it stopped. A result
    // of 0 also gives up, or the loop could spin forever.
    while (done < size) {
        const ssize_t n = ::write(fd, begin + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    const std::string path = fmt::format("/proc/self/fd/{}", fd);
    // On success the descriptor is left open on purpose: the registered path resolves only while
    // that number refers to the memory file.
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) ::close(fd);
}

// Puts Inter ahead of other families when sans-serif is asked for; the "same" binding gives it the
// strength of the name it stands in for.
constexpr const char* sans_serif_is_inter =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<alias binding=\"same\"><family>sans-serif</family><prefer><family>Inter</family></prefer></alias>"
    "</fontconfig>";

}  // namespace

irisel::overlay::FontDatabase load_fonts() {
    const auto start = std::chrono::steady_clock::now();
    // The SVG text layout finds its faces through fontconfig's current configuration (the
    // system's fonts), so the built-in fonts and the sans-serif rule are added to it rather than
    // to a configuration of our own: replacing the current one would pull it from under other
    // users in the process.
    FcConfig* config = FcConfigReference(nullptr);
    // FcConfigReference(nullptr) takes a reference on the current configuration, so the deleter
    // gives back that one reference and other holders keep theirs.
    irisel::overlay::FontDatabase database(config, [](FcConfig* c) {
        if (c) FcConfigDestroy(c);
    });
    if (config) {
        add_memory_font(config, "Inter-Regular", vantrel_inter_regular, vantrel_inter_regular_end);
        add_memory_font(config, "Inter-Bold", vantrel_inter_bold, vantrel_inter_bold_end);
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(sans_serif_is_inter), FcFalse);
    }
    if (base::log::enabled()) {
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        base::log::info(target, "Loaded the fonts for watermarks in {:.3f}ms", elapsed.count());
    }
    return database;
}

// Initialisation of a function-local static runs once even when several threads arrive together;
// the others wait until the fonts are loaded.
const irisel::overlay::FontDatabase& fonts() {
    // Never destroyed: job threads that are never joined (a font list, a preview) may still read
    // it while the process exits.
    static const auto* collection = new irisel::overlay::FontDatabase(load_fonts());
    return *collection;
}

void ensure_fonts() { fonts(); }

irisel::overlay::TextOverlay text_overlay(const vantrel_core::options::Watermark& watermark) {
    irisel::overlay::TextOverlay overlay;
    overlay.text = watermark.text;
    // An empty font name falls back to the built-in family, which doesn't depend on the system's
    // fonts.
    overlay.font = watermark.font.empty() ? "Inter" : watermark.font;
    overlay.letter_spacing = watermark.letter_spacing;
    overlay.bold = watermark.bold;
    overlay.vertical = watermark.vertical;
    // Black gives 0 and any other colour setting gives 255, used for all three channels.
    const std::uint8_t v = watermark.color == vantrel_core::options::WatermarkColor::Black ? 0 : 255;
    overlay.color[0] = overlay.color[1] = overlay.color[2] = v;
    return overlay;
}

// An empty WatermarkImage means there is nothing to draw and isn't an error: it results from kind
// None, from text that yields no layout and from a graphic watermark without a path.
base::Result<WatermarkImage> render(const vantrel_core::options::Watermark& watermark,
                                    const irisel::overlay::RasterCodecs& codecs) {
    using vantrel_core::options::WatermarkKind;
    switch (watermark.kind) {
        case WatermarkKind::None: return WatermarkImage{};
        case WatermarkKind::Text: {
            const auto& collection = fonts();
            auto text = irisel::overlay::text_svg(collection, text_overlay(watermark));
            if (!text) return WatermarkImage{};
            return WatermarkImage{std::move(*text)};
        }
        case WatermarkKind::Graphic: break;
    }
    if (!watermark.graphic) return WatermarkImage{};
    const std::filesystem::path& path = *watermark.graphic;
    // Built once so that a read failure and a load failure carry the same message, with the
    // specific cause beneath it.
    const std::string message = graphic_text(path);
    auto bytes = base::read_file(path, max_graphic_bytes);
    if (!bytes) return base::fail(message, bytes.error());
    auto graphic = irisel::overlay::Graphic::load(std::as_bytes(std::span(*bytes)), codecs);
    if (!graphic) return base::fail(message, base::Error(graphic.error().message()));
    return WatermarkImage{std::move(*graphic)};
}

namespace {

// The target borrows the image's sample buffer, so drawing changes the image directly and the
// image must outlive the target. Four channels are assumed, and any layout other than Rgba16 is
// treated as 8-bit, so the caller has to pass Rgba8 or Rgba16.
irisel::overlay::TargetImage target_of(vantrel_core::image::Image& image) {
    irisel::overlay::TargetImage t;
    t.width = image.width;
    t.height = image.height;
    t.channels = 4;
    if (image.layout == vantrel_core::image::Layout::Rgba16) {
        t.kind = irisel::overlay::SampleKind::u16;
        t.samples = image.as<std::uint16_t>().data();
    } else {
        t.kind = irisel::overlay::SampleKind::u8;
        t.samples = image.as<std::uint8_t>().data();
    }
    return t;
}

base::Result<void> draw_onto(vantrel_core::image::Image& image, const vantrel_core::options::ExportOptions& options,
                             const irisel::overlay::RasterCodecs& codecs) {
    auto mark = render(options.watermark, codecs);
    if (!mark) return std::unexpected(mark.error());
    // Nothing to draw: return before a target is made.
    if (std::holds_alternative<std::monostate>(*mark)) return {};
    irisel::overlay::WatermarkOverlay overlay;
    if (auto* text = std::get_if<irisel::overlay::TextSvg>(&*mark)) overlay.content = std::move(*text);
    else overlay.content = std::move(std::get<irisel::overlay::Graphic>(*mark));
    const auto& p = options.watermark.placement;
    overlay.placement = irisel::overlay::Placement{p.size, p.inset, p.opacity, static_cast<std::uint32_t>(p.anchor)};
    // Every output space other than Display P3 is blended as sRGB.
    const auto space = options.space == vantrel_core::options::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3
                                                                                    : irisel::OutputSpace::srgb;
    if (auto drawn = overlay.draw_onto(target_of(image), space); !drawn)
        return base::fail(graphic_text(*options.watermark.graphic), base::Error(drawn.error().message()));
    return {};
}

}  // namespace

}  // namespace vantrel_io::export_::watermark

// Beside the fonts in one object: a program that uses them links the drawing too.
extern "C" bool vantrel_watermark_draw(vantrel_core::image::Image* image,
                                       const vantrel_core::options::ExportOptions* options,
                                       const irisel::overlay::RasterCodecs* codecs, base::Error* error) {
    // Standard exceptions are turned into `error` here, so they don't cross the C entry point into
    // a caller that loaded this code at run time. `error` is assigned only when the result is
    // false.
    try {
        auto drawn = vantrel_io::export_::watermark::draw_onto(*image, *options, *codecs);
        if (drawn) return true;
        *error = std::move(drawn.error());
    } catch (const std::exception& e) {
        *error = base::Error(fmt::format("the watermark couldn't be drawn ({})", e.what()));
    }
    return false;
}
