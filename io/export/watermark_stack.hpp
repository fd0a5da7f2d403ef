#pragma once
// The watermark drawn onto a finished export. The stack that draws it (SVG through librsvg and
// cairo, text through fontconfig and the built-in fonts, about 40 libraries) is linked into a
// program that links `vantrel_watermark` (the desktop program, for its previews), and otherwise
// loaded from the module beside the program the first time a watermark is drawn: a `tavik apply`
// without one never loads it.
#include "base/error.hpp"
#include "base/unicode.hpp"
#include "engine/overlay/raster_codecs.hpp"
#include "records/image/image.hpp"
#include "records/options/export_options.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace vantrel_io::export_::watermark {

// Nothing for WatermarkKind::None. Fails for a graphic that can't be read or drawn ("the
// watermark {file name}") and when the module can't be loaded. `codecs` decode the raster
// graphics of the formats they read.
base::Result<void> draw(vantrel_core::image::Image& image, const vantrel_core::options::ExportOptions& options,
                        const irisel::overlay::RasterCodecs& codecs);

// "the watermark {file name}": what a graphic's failures are said under.
inline std::string graphic_text(const std::filesystem::path& path) {
    return fmt::format("the watermark {}", base::lossy_utf8(path.filename().native()));
}

// A graphic that can't be opened, said before anything is rendered, as draw would say it; needs
// none of the stack.
base::Result<void> check_graphic(const vantrel_core::options::Watermark& watermark);

}  // namespace vantrel_io::export_::watermark

// The stack's one entry point, in `vantrel_watermark` and exported by the module: draws the
// options' watermark onto the image, or returns false with the reason in `error`. (The module is
// built with the programs, by the same compiler: C++ types cross it as they are.)
extern "C" bool vantrel_watermark_draw(vantrel_core::image::Image* image,
                                       const vantrel_core::options::ExportOptions* options,
                                       const irisel::overlay::RasterCodecs* codecs, base::Error* error);
