#pragma once
// The canvas rules' points and rectangles as the plain JS objects QML bindings read.
#include "app/ui/canvas/canvas_geometry.hpp"

#include <QVariantMap>

namespace vantrel::ui::canvas {

inline QVariantMap point_map(Point p) { return {{"x", p.x}, {"y", p.y}}; }

inline QVariantMap rect_map(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace vantrel::ui::canvas
