#pragma once
// A watermark ready to draw onto an exported image.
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
    void draw_onto(TargetImage target, OutputSpace space) const;
};

}  // namespace irisel::overlay
