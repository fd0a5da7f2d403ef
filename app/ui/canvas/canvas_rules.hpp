#pragma once
// The canvas rules as QML calls them: plain values in, plain JS objects out, so a binding that
// calls one re-evaluates when its inputs change.
#include "app/ui/canvas/canvas_geometry.hpp"
#include "app/ui/canvas/pointer_rules.hpp"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::canvas {

// The tool modes as QML hands them: {picker, heal, brush, mask, over_spot}.
Modes modes_from(const QVariantMap& map);
// A mouse binding: a ModifierKeys value or a map {control, shift}.
Binding binding_from(const QVariant& value);

class PointerRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // modes: {picker, heal, brush, mask, over_spot}. Returns a Qt::CursorShape.
    Q_INVOKABLE int cursor(const QVariantMap& modes, bool pressed) const;
    // turn: {dx, dy, control_or_meta, shift, wheel_pans, size, hardness, layer_width,
    // layer_height, modes: {...}, pan, brush_size, brush_hardness: modifierKeys or {control, shift}}.
    // Returns {kind: "none"|"pan"|"zoom"|"brush_size"|"brush_hardness"|"heal_scale"|"heal_softness", a, b}.
    Q_INVOKABLE QVariantMap wheel(const QVariantMap& turn) const;
    Q_INVOKABLE bool has_area(double width, double height) const;
    // What a QML wheel event carries: {dx, dy, control_or_meta, shift, wheel_pans}. A touchpad's
    // pixel deltas are taken over the wheel's angle; `prefer_pan` (EditorState.prefer_pan) makes
    // plain turns pan.
    Q_INVOKABLE QVariantMap turn_of(QObject* wheel_event, bool prefer_pan) const;
    // turn_of's map and the pan binding: whether the turn pans the view rather than zooming.
    Q_INVOKABLE bool scroll_pans(const QVariantMap& turn, const QVariant& pan_binding) const;
};

class CanvasGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // canvas: {width, height, right_inset, bottom_inset}.
    Q_INVOKABLE QVariantMap histogram_place(const QVariantMap& canvas, double panel_height,
                                            double panel_width = histogram_panel_width) const;
    Q_INVOKABLE bool histogram_box_fits(const QVariantMap& canvas) const;
    Q_INVOKABLE QVariantMap brush_bar_place(const QVariantMap& canvas, double bar_height, double histogram_y,
                                            double content_minimum = 0) const;
    Q_INVOKABLE QVariantMap zoom_bar_place(const QVariantMap& canvas, double bar_width, double bar_height) const;
    // {top, bottom, left, right}, each {x, y, width, height}.
    Q_INVOKABLE QVariantMap navigator_shades(double width, double height, double view_x, double view_y,
                                             double view_width, double view_height) const;
    Q_INVOKABLE QVariantMap loading_column(double width, double height, double text_height) const;
};

}  // namespace vantrel::ui::canvas
