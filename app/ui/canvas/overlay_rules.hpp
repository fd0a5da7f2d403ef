#pragma once
// The drawings over the photo as QML calls them: plain values in, plain JS
// objects out, so a binding that calls one re-evaluates when its inputs change.
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::canvas {

class OverlayRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {radius, count}: the brush's hardness dots (count 0: none).
    Q_INVOKABLE QVariantMap hardness_dots(double brush_radius, double hardness) const;
    // {x, y}: the top-left corner of one dot in the ring's box.
    Q_INVOKABLE QVariantMap hardness_dot(double brush_radius, double dots_radius, int count, int index) const;
    // {x, y}: the picker swatch's top-left corner.
    Q_INVOKABLE QVariantMap swatch_place(double pointer_x, double pointer_y, double canvas_width,
                                         bool large_handles) const;
    // {fill, border, border_width, inner}: a spot ring's colours, with the palette's accent.
    Q_INVOKABLE QVariantMap ring_look(bool is_source, bool selected, bool highlighted, const QColor& accent) const;
    Q_INVOKABLE double mask_handle_box(bool large_handles) const;
    Q_INVOKABLE double mask_handle_disc(bool hovered_or_held) const;
};

}  // namespace vantrel::ui::canvas
