#pragma once
// The photo cell's arithmetic as QML calls it.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class ThumbnailRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {scale, x, y} of a `width` × `height` picture fitted into the area (see fit_thumbnail).
    Q_INVOKABLE QVariantMap fit(double area_width, double area_height, double padding, double width,
                                double height) const;
    Q_INVOKABLE double wheel_delta(double dx, double dy) const;
    // The caption's stars: one per point of a rating from 1 to 5, five above that, none below 1.
    Q_INVOKABLE QString stars(int rating) const;
    // {x, width} of the caption's file name (see caption_name_box).
    Q_INVOKABLE QVariantMap caption_name(double line_width, double group_width, double name_width) const;
};

}  // namespace vantrel::ui::library
