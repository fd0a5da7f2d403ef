#pragma once
// The crop overlay's geometry as QML calls it: plain values in, plain JS objects out.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::canvas {

class CropRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {top, bottom, left, right}, each {x, y, width, height}.
    Q_INVOKABLE QVariantMap shades(double width, double height, double box_x, double box_y, double box_width,
                                   double box_height) const;
    // {lines, divisions, colour}.
    Q_INVOKABLE QVariantMap grid(bool fine) const;
    // {x, y}: a handle's 32 px touch box.
    Q_INVOKABLE QVariantMap handle_place(int index, double box_x, double box_y, double box_width,
                                         double box_height) const;
    // A Qt::CursorShape.
    Q_INVOKABLE int handle_cursor(int index) const;
    // [{x, y, width, height}]: the white bars in the touch box.
    Q_INVOKABLE QVariantList handle_marks(int index) const;
    // {x, y}: the rotate knob's 32 px touch box.
    Q_INVOKABLE QVariantMap knob_place(double box_x, double box_y, double box_width, double box_height) const;
    Q_INVOKABLE QString angle_text(double degrees, const QString& decimal_separator) const;
};

}  // namespace vantrel::ui::canvas
