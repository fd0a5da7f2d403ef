#pragma once
// Watermark content: a text laid out as a one-element SVG document, or a graphic file (SVG or a
// raster image), rendered into straight-alpha RGBA images of a requested size.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/image.hpp"
#include "engine/overlay/raster_codecs.hpp"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _FcConfig FcConfig;

namespace irisel::overlay {

// A parsed SVG document.
using SvgTree = std::shared_ptr<RsvgHandle>;
// The font database: the system's fonts and any added ones.
using FontDatabase = std::shared_ptr<FcConfig>;

struct TextOverlay {
    std::string text;
    std::string font = "Inter";
    float letter_spacing = 0;
    bool bold = false;
    bool vertical = false;
    std::uint8_t color[3] = {255, 255, 255};
};

struct TextSvg {
    SvgTree tree;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool vertical = false;
};

class GraphicError {
public:
    enum class Kind { read, svg, raster };
    static GraphicError read(std::string cause) { return {Kind::read, std::move(cause)}; }
    static GraphicError svg(std::string cause) { return {Kind::svg, std::move(cause)}; }
    static GraphicError raster(std::string cause) { return {Kind::raster, std::move(cause)}; }
    Kind kind() const { return kind_; }
    const std::string& cause() const { return cause_; }
    std::string message() const;

private:
    GraphicError(Kind kind, std::string cause) : kind_(kind), cause_(std::move(cause)) {}
    Kind kind_;
    std::string cause_;
};

struct SvgGraphic {
    SvgTree tree;
    float width = 0, height = 0;
};

// A raster graphic: decoded whole by the program's codecs (`pixels`), or as its file holds it,
// with the size its header gives (`file`, a PNG or GIF). The file is decoded each time it is
// drawn, and scaled to the size drawn while its rows are decoded: a large PNG drawn small costs
// little more than its file.
struct RasterGraphic {
    std::shared_ptr<const std::vector<std::byte>> file;
    std::shared_ptr<const RgbaImage8> pixels;
    std::uint32_t width = 0, height = 0;
};

struct Graphic {
    std::variant<SvgGraphic, RasterGraphic> content;

    // A raster of a format the codecs read is decoded by them here, and fails here. A PNG or GIF
    // file is checked as far as its header and data go (its size, the image data there is to
    // fill it), not decoded: a picture damaged further in fails as it is drawn.
    static std::expected<Graphic, GraphicError> load(std::span<const std::byte> bytes, const RasterCodecs& codecs);
    // Only a raster whose data turns out damaged fails.
    std::expected<RgbaImage8, GraphicError> render(std::uint32_t width, std::uint32_t height) const;
};

// A decompressed .svgz larger than this is refused.
inline constexpr std::size_t kMaxSvgBytes = 32u << 20;
// A raster graphic of more pixels is refused before it is decoded: the export's own limit, the
// largest photo the program opens, since a watermark is never drawn larger than its photo.
inline constexpr std::uint64_t kMaxGraphicPixels = std::uint64_t{1} << 29;

FontDatabase system_fonts();
std::vector<std::string> font_families(const FontDatabase& fonts);

// The SVG document of a watermark text (exposed for its escaping rules).
std::string text_document(const TextOverlay& overlay);
std::optional<TextSvg> text_svg(const FontDatabase& fonts, const TextOverlay& overlay);
RgbaImage8 render_text(const TextSvg& text, std::uint32_t width, std::uint32_t height);

}  // namespace irisel::overlay
