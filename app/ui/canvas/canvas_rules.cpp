#include "app/ui/canvas/canvas_rules.hpp"

#include "app/ui/canvas/canvas_geometry.hpp"
#include "app/ui/canvas/pointer_rules.hpp"
#include "app/ui/canvas/qml_values.hpp"
#include "app/ui/globals/modifier_keys.hpp"

#include <QPointF>

namespace vantrel::ui::canvas {

Modes modes_from(const QVariantMap& map) {
    return {map.value("picker").toBool(), map.value("heal").toBool(), map.value("brush").toBool(),
            map.value("mask").toBool(), map.value("over_spot").toBool()};
}

Binding binding_from(const QVariant& value) {
    if (value.canConvert<globals::ModifierKeys>() && value.metaType() == QMetaType::fromType<globals::ModifierKeys>()) {
        const auto keys = value.value<globals::ModifierKeys>();
        return {keys.control, keys.shift};
    }
    const auto map = value.toMap();
    return {map.value("control").toBool(), map.value("shift").toBool()};
}

namespace {

Canvas canvas_of(const QVariantMap& map) {
    return {map.value("width").toDouble(), map.value("height").toDouble(), map.value("right_inset").toDouble(),
            map.value("bottom_inset").toDouble()};
}

const char* kind_name(WheelKind kind) {
    switch (kind) {
    case WheelKind::pan: return "pan";
    case WheelKind::zoom: return "zoom";
    case WheelKind::brush_size: return "brush_size";
    case WheelKind::brush_hardness: return "brush_hardness";
    case WheelKind::heal_scale: return "heal_scale";
    case WheelKind::heal_softness: return "heal_softness";
    case WheelKind::none: break;
    }
    return "none";
}

}  // namespace

int PointerRules::cursor(const QVariantMap& modes, bool pressed) const {
    switch (canvas::cursor(modes_from(modes), pressed)) {
    case Cursor::crosshair: return Qt::CrossCursor;
    case Cursor::none: return Qt::BlankCursor;
    case Cursor::grab: return Qt::OpenHandCursor;
    case Cursor::grabbing: return Qt::ClosedHandCursor;
    }
    return Qt::ArrowCursor;
}

QVariantMap PointerRules::wheel(const QVariantMap& turn) const {
    Wheel w;
    w.dx = turn.value("dx").toDouble();
    w.dy = turn.value("dy").toDouble();
    w.held = {turn.value("control_or_meta").toBool(), turn.value("shift").toBool()};
    w.modes = modes_from(turn.value("modes").toMap());
    w.wheel_pans = turn.value("wheel_pans").toBool();
    w.pan = binding_from(turn.value("pan"));
    w.brush_size = binding_from(turn.value("brush_size"));
    w.brush_hardness = binding_from(turn.value("brush_hardness"));
    w.size = turn.value("size", 40.0).toDouble();
    w.hardness = turn.value("hardness", 50.0).toDouble();
    w.layer_width = turn.value("layer_width").toDouble();
    w.layer_height = turn.value("layer_height").toDouble();
    w.x = turn.value("x").toDouble();
    w.y = turn.value("y").toDouble();
    // Without a canvas named the whole layer is one.
    w.canvas = {turn.value("canvas_width", w.layer_width).toDouble(), turn.value("canvas_height", w.layer_height).toDouble()};
    const WheelAction action = canvas::wheel(w);
    return {{"kind", QString::fromLatin1(kind_name(action.kind))}, {"a", action.a}, {"b", action.b}};
}

bool PointerRules::has_area(double width, double height) const { return canvas::has_area(width, height); }

QVariantMap PointerRules::turn_of(QObject* wheel_event, bool prefer_pan) const {
    if (!wheel_event) return {};
    const QPointF pixels = wheel_event->property("pixelDelta").toPointF();
    const QPointF angle = wheel_event->property("angleDelta").toPointF();
    const QPointF delta = pixels.isNull() ? angle : pixels;
    const auto modifiers = Qt::KeyboardModifiers(wheel_event->property("modifiers").toInt());
    return {{"dx", delta.x()},
            {"dy", delta.y()},
            {"control_or_meta", modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier)},
            {"shift", modifiers.testFlag(Qt::ShiftModifier)},
            {"wheel_pans", prefer_pan}};
}

bool PointerRules::scroll_pans(const QVariantMap& turn, const QVariant& pan_binding) const {
    return canvas::scroll_pans(binding_from(pan_binding),
                               {turn.value("control_or_meta").toBool(), turn.value("shift").toBool()},
                               turn.value("wheel_pans").toBool());
}

QVariantMap CanvasGeometry::histogram_place(const QVariantMap& canvas, double panel_height, double panel_width) const {
    const Point p = canvas::histogram_place(canvas_of(canvas), panel_height, panel_width);
    return {{"x", p.x}, {"y", p.y}};
}

bool CanvasGeometry::histogram_box_fits(const QVariantMap& canvas) const {
    return canvas::histogram_box_fits(canvas_of(canvas));
}

QVariantMap CanvasGeometry::brush_bar_place(const QVariantMap& canvas, double bar_height, double histogram_y,
                                            double content_minimum) const {
    const BarPlace p = canvas::brush_bar_place(canvas_of(canvas), bar_height, histogram_y, content_minimum);
    return {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"roomy", p.roomy}};
}

QVariantMap CanvasGeometry::zoom_bar_place(const QVariantMap& canvas, double bar_width, double bar_height) const {
    const Point p = canvas::zoom_bar_place(canvas_of(canvas), bar_width, bar_height);
    return {{"x", p.x}, {"y", p.y}};
}

QVariantMap CanvasGeometry::navigator_shades(double width, double height, double view_x, double view_y,
                                             double view_width, double view_height) const {
    const Shades s = canvas::navigator_shades(width, height, {view_x, view_y, view_width, view_height});
    return {{"top", rect_map(s.top)}, {"bottom", rect_map(s.bottom)}, {"left", rect_map(s.left)},
            {"right", rect_map(s.right)}};
}

QVariantMap CanvasGeometry::loading_column(double width, double height, double text_height) const {
    const LoadingColumn c = canvas::loading_column(width, height, text_height);
    return {{"spinner_x", c.spinner_x}, {"spinner_y", c.spinner_y}, {"text_y", c.text_y}};
}

}  // namespace vantrel::ui::canvas
