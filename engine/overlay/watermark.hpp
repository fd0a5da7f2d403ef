#pragma once
// A watermark ready to draw onto an exported image.
#include <expected>
#include <variant>

#include "engine/overlay/composite.hpp"
#include "engine/overlay/graphic.hpp"
#include "engine/overlay/placement.hpp"

namespace irisel::overlay {

struct WatermarkOverlay {
    std::variant<TextSvg, Graphic> content;
    Placement placement;

    // The content's aspect ratio as placement takes it, and whether it is vertical text.
    double aspect() const;
    bool vertical() const;
    // Fails only for a raster graphic whose data turns out damaged as it is decoded.
    std::expected<void, GraphicError> draw_onto(TargetImage target, OutputSpace space) const;
};

}  // namespace irisel::overlay
