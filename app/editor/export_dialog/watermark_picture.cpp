/*
 * Draws a watermark into a small picture for the dialog. The mark is rendered to text or a
 * graphic, its aspect sets the pixel size, and the drawn samples are copied into a QImage. A mark
 * with nothing to draw gives a default picture, while a failed rendering gives an error, so
 * callers can tell the two apart.
 */
#include "app/editor/export_dialog/watermark_picture.hpp"

#include "core/photo/graphic_codecs.hpp"
#include "engine/overlay/watermark.hpp"
#include "io/export/watermark.hpp"
#include "io/export/watermark_stack.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace vantrel::editor::export_dialog {
QImage picture_of(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba) {
    // Widened to size_t before multiplying, so large sides don't wrap in 32 bits and let a short
    // buffer through. Bytes beyond the last row are ignored.
    if (width == 0 || height == 0 || rgba.size() < std::size_t{width} * height * 4) return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    const std::size_t row = std::size_t{width} * 4;
    // Each row goes to the address QImage gives for it, and the image owns its pixels: the sample
    // buffer may go once this returns.
    for (std::uint32_t y = 0; y < height; ++y) std::copy_n(rgba.data() + y * row, row, image.scanLine(static_cast<int>(y)));
    return image;
}

base::Result<WatermarkPicture> watermark_picture(const vantrel_core::options::Watermark& mark) {
    auto rendered = vantrel_io::export_::watermark::render(mark, vantrel_core::photo::graphic_codecs());
    if (!rendered) return std::unexpected(rendered.error());
    if (std::holds_alternative<std::monostate>(*rendered)) return WatermarkPicture{};
    irisel::overlay::WatermarkOverlay overlay;
    if (auto* text = std::get_if<irisel::overlay::TextSvg>(&*rendered)) overlay.content = std::move(*text);
    else overlay.content = std::move(std::get<irisel::overlay::Graphic>(*rendered));
    const double aspect = overlay.aspect();
    // Written as a negation so that NaN fails too; preview_size divides by the aspect or scales
    // with it and needs a finite value above 0.
    if (!(aspect > 0) || !std::isfinite(aspect)) return WatermarkPicture{};
    const auto [width, height] = preview_size(static_cast<float>(aspect));
    WatermarkPicture picture;
    picture.aspect = static_cast<float>(aspect);
    picture.vertical = overlay.vertical();
    if (const auto* text = std::get_if<irisel::overlay::TextSvg>(&overlay.content)) {
        const auto drawn = irisel::overlay::render_text(*text, width, height);
        picture.image = picture_of(drawn.width, drawn.height, drawn.samples);
    } else {
        picture.graphic = true;
        const auto drawn = std::get<irisel::overlay::Graphic>(overlay.content).render(width, height);
        // The outer text names the graphic and the drawing error goes in as its cause, which
        // refresh_preview prefers for its notice.
        if (!drawn) return base::fail(vantrel_io::export_::watermark::graphic_text(*mark.graphic),
                                      base::Error(drawn.error().message()));
        picture.image = picture_of(drawn->width, drawn->height, drawn->samples);
    }
    return picture;
}

// An aspect of 1.5 gives 640 by 427 and 0.5 gives 320 by 640. At 2000 the short side rounds to 0
// and is raised to 1, so a very thin mark still has a row to draw.
std::pair<std::uint32_t, std::uint32_t> preview_size(float a) {
    const auto side = [](double v) { return static_cast<std::uint32_t>(std::max(1.0, std::round(v))); };
    if (a >= 1) return {640, side(640.0 / a)};
    return {side(640.0 * a), 640};
}

}  // namespace vantrel::editor::export_dialog
