#pragma once
// What the canvas draws over the photo, in logical canvas pixels: heal spot marks and arrows,
// mask handles and guide paths, and the lengths the brushes are drawn with. Path texts are SVG
// path commands.
#include "app/editor/view/view_geometry.hpp"
#include "records/edit/mask.hpp"

#include <string>
#include <vector>

namespace vantrel::editor::view {

struct Point {
    float x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The view of one frame: the view, the window's scale factor, the photo's pixel size and angle.
struct OverlayFrame {
    ViewTransform view;
    float factor = 1;
    float width = 1, height = 1;
    float angle = 0;

    float long_side() const;
    // A photo-space point or length on the canvas.
    Point to_canvas(Point photo) const;
    float to_canvas(float length) const;
    // A point in fractions of the unturned photo, turned into photo space.
    Point photo_point(float u, float v) const;
};

// "5.0 %" for a radius of 0.05 of the long side.
std::string spot_label(float radius);

// Appends the arrow from a source circle to its spot circle (both of radius r) when the source
// lies beyond 2r + 8 pixels: a shaft and a filled head 8 long and 8 wide.
void append_arrow(std::string& path, Point centre, Point source, float r);

struct MaskHandle {
    int index = 0;
    float x = 0, y = 0;
    friend bool operator==(const MaskHandle&, const MaskHandle&) = default;
};
struct MaskGuides {
    std::vector<MaskHandle> handles;
    std::string path;
};
// A linear mask: its middle, start and end with three lines across the gradient; a radial
// mask: its centre and the ends of both axes with the ellipse; nothing for other shapes.
MaskGuides mask_guides(const vantrel_core::edit::MaskShape& shape, const OverlayFrame& frame);

// A thousandth of the photo's long side on the canvas.
float mask_unit(const OverlayFrame& frame);

}  // namespace vantrel::editor::view
