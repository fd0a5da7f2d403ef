// Any bytes as a watermark graphic: loaded as the export and the picker load it (SVG, the photo
// decoders' rasters, the watermark's own PNG and GIF readers), then drawn small and, as the
// export's preview draws it, at 640 px on its long side.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/photo/graphic_codecs.hpp"
#include "engine/overlay/graphic.hpp"
#include "fuzz_support/claimed_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzz::claim_frame(std::span(data, size));
    const auto bytes = std::as_bytes(std::span(data, size));
    auto graphic = irisel::overlay::Graphic::load(bytes, vantrel_core::photo::graphic_codecs());
    if (!graphic) return 0;
    const auto* raster = std::get_if<irisel::overlay::RasterGraphic>(&graphic->content);
    // A raster drawn is a raster decoded whole, at its own size: its tripwire is then its own.
    const auto count = [raster](const auto& drawn) {
        if (drawn && raster) vantrel::fuzz::decoded_whole(std::uint64_t{raster->width} * raster->height * 4);
    };
    count(graphic->render(7, 5));
    double w = 1, h = 1;
    if (const auto* svg = std::get_if<irisel::overlay::SvgGraphic>(&graphic->content)) w = svg->width, h = svg->height;
    else if (raster) w = raster->width, h = raster->height;
    const double a = std::clamp(w / std::max(h, 1e-9), 1.0 / 640, 640.0);
    count(graphic->render(a >= 1 ? 640 : static_cast<std::uint32_t>(640 * a), a >= 1 ? static_cast<std::uint32_t>(640 / a) : 640));
    return 0;
}
