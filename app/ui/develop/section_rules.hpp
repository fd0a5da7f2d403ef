#pragma once
// The develop sections' arithmetic as QML calls it: kelvin texts of the Temperature slider and the
// white-balance list's sizes.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::develop {

class SectionRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "5500" for a slider value of -181.818.
    Q_INVOKABLE QString kelvin_number(double value) const;
    // "5500 K".
    Q_INVOKABLE QString kelvin_text(double value) const;
    // The slider value of a typed kelvin number.
    Q_INVOKABLE double kelvin_value(const QString& text) const;
    Q_INVOKABLE double white_balance_list_height(const QVariant& entries) const;
    Q_INVOKABLE double white_balance_popup_height(const QVariant& entries) const;
    Q_INVOKABLE QString white_balance_face_text(const QVariant& entries, int index) const;

    // Tone curve: {x, y} in curve units of a pointer in the editor, or undefined for an editor
    // too small to have a plot.
    Q_INVOKABLE QVariant curve_of_pointer(double mx, double my, double width, double height) const;
    // {x, y} in the plot of a curve point.
    Q_INVOKABLE QVariantMap plot_of_curve(double x, double y, double plot_width, double plot_height) const;
    Q_INVOKABLE bool curve_reset_enabled(const QVariant& paths, int channel) const;
    // The path drawn for a channel's row: the identity diagonal when the row is empty.
    Q_INVOKABLE QString shown_curve_path(const QVariant& paths, int channel) const;

    // Colour mixer: [{label, key}] of the eight bands, and the three stops [{position, color}] of a
    // band's track on the page of `family` (0 hue, 1 saturation, 2 luminance).
    Q_INVOKABLE QVariantList mixer_bands() const;
    Q_INVOKABLE QVariantList band_stops(int family, int band) const;

    // Whether an effect's finer sliders are live for its amount.
    Q_INVOKABLE bool effect_is_set(float amount) const;
};

}  // namespace vantrel::ui::develop
