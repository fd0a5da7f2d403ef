#pragma once
// Watermark rendering: the user's watermark settings as text laid out with the watermark fonts
// or a loaded graphic, ready for the engine to place and blend.
#include "records/options/export_options.hpp"
#include "base/error.hpp"
#include "engine/overlay/graphic.hpp"

#include <string_view>
#include <variant>

namespace vantrel_io::export_::watermark {

inline constexpr std::string_view target = "vantrel_io::export::watermark";

// None, laid-out text, or a graphic.
using WatermarkImage = std::variant<std::monostate, irisel::overlay::TextSvg, irisel::overlay::Graphic>;

// The process-wide font collection: the system's fonts, the built-in Inter Regular and Bold, and
// Inter as the sans-serif family. Built once, on first use; every later call is a no-op.
void ensure_fonts();
// The collection (built when needed).
const irisel::overlay::FontDatabase& fonts();
// The one-time build that ensure_fonts runs.
irisel::overlay::FontDatabase load_fonts();

// Fails only for a graphic that can't be read or loaded: "the watermark {file name}". Raster
// graphics of the formats `codecs` read are decoded by them.
base::Result<WatermarkImage> render(const vantrel_core::options::Watermark& watermark,
                                    const irisel::overlay::RasterCodecs& codecs);

// The text request a text watermark makes.
irisel::overlay::TextOverlay text_overlay(const vantrel_core::options::Watermark& watermark);

}  // namespace vantrel_io::export_::watermark
