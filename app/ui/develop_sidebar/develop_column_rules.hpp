#pragma once
// The develop column's layout as QML calls it.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::develop_sidebar {

class DevelopColumnRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // [crop panel, spot removal panel, tool bar, presets row, develop panel]: which exist.
    Q_INVOKABLE QVariantList present(bool crop_open, bool heal_open, bool masks_mode) const;
    Q_INVOKABLE double inner_width(double column_width) const;
    // `hints` holds {min, preferred, max, stretch} maps under crop_width, crop_height, spot_width,
    // spot_height_at_inner, spot_height_at_preferred, tools_width, tools_height, presets_width and
    // the number presets_preferred_height. Returns {cells: [{present, x, y, width, height}] in the
    // order above, reported_width, reported_height}.
    Q_INVOKABLE QVariantMap layout(bool crop_open, bool heal_open, bool masks_mode, const QVariantMap& hints,
                                   double width, double height) const;
    // {reported_width, reported_height} alone: what the column reports needs neither its own
    // width nor its height, so sizing it from the report makes no loop.
    Q_INVOKABLE double mask_badge_width(double number_width) const;
    Q_INVOKABLE QVariantMap report(bool crop_open, bool heal_open, bool masks_mode, const QVariantMap& hints) const;
};

}  // namespace vantrel::ui::develop_sidebar
