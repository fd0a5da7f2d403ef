#pragma once
// The canvas pointer layer's router as QML uses it: one per layer (it keeps the drag's owner and
// the last position). Each method answers the calls to make, in order, as
// [{call: "sample_at"|"pick_at"|"spot"|"spot_hover"|"mask"|"pan"|"zoom_toggle", x, y, phase}].
#include "app/ui/canvas/pointer_route.hpp"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::canvas {

class PointerRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double last_x READ last_x NOTIFY moved)
    Q_PROPERTY(double last_y READ last_y NOTIFY moved)
    // The canvas the photo is fitted to, in layer coordinates: double clicks zoom only there.
    Q_PROPERTY(double canvas_width READ canvas_width WRITE set_canvas_width NOTIFY canvas_changed)
    Q_PROPERTY(double canvas_height READ canvas_height WRITE set_canvas_height NOTIFY canvas_changed)

public:
    using QObject::QObject;

    // modes: {picker, heal, brush, mask, over_spot}; button: a Qt::MouseButton.
    Q_INVOKABLE QVariantList press(const QVariantMap& modes, int button, double x, double y, bool double_tap);
    Q_INVOKABLE QVariantList release(const QVariantMap& modes, int button, double x, double y);
    Q_INVOKABLE QVariantList move(const QVariantMap& modes, bool pressed, bool hovered, double x, double y);
    Q_INVOKABLE QVariantList double_click(double x, double y) const;

    double last_x() const { return route_.last_x(); }
    double last_y() const { return route_.last_y(); }
    double canvas_width() const { return route_.canvas().width; }
    double canvas_height() const { return route_.canvas().height; }
    void set_canvas_width(double width);
    void set_canvas_height(double height);

Q_SIGNALS:
    void moved();
    void canvas_changed();

private:
    QVariantList steps(const std::vector<Step>& steps);
    PointerRoute route_;
};

}  // namespace vantrel::ui::canvas
