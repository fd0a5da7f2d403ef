/*
 * Adapts the develop namespace's free functions to QML: arguments are converted from Qt types, the
 * free function does the work, and the result is converted back. Lists arrive as QVariant and pass
 * through widgets::texts_of on each call, and no state is kept between calls.
 */
#include "app/ui/develop/section_rules.hpp"

#include "app/ui/develop/band_gradients.hpp"
#include "app/ui/develop/curve_geometry.hpp"
#include "app/ui/develop/detail_rules.hpp"
#include "app/ui/develop/kelvin_text.hpp"
#include "app/ui/develop/white_balance_list.hpp"
#include "app/ui/widgets/qml_texts.hpp"

#include <QColor>
#include <QVariantList>

namespace vantrel::ui::develop {
QString SectionRules::kelvin_number(double value) const {
    return QString::fromStdString(kelvin_number_text(value));
}

// Built on kelvin_number, so both texts round alike.
QString SectionRules::kelvin_text(double value) const { return kelvin_number(value) + QStringLiteral(" K"); }

double SectionRules::kelvin_value(const QString& text) const { return value_of_kelvin_text(text.toStdString()); }

double SectionRules::white_balance_list_height(const QVariant& entries) const {
    // The develop:: prefix is needed here and below because the member of the same name hides the
    // free function.
    return develop::white_balance_list_height(widgets::texts_of(entries));
}

double SectionRules::white_balance_popup_height(const QVariant& entries) const {
    return develop::white_balance_popup_height(widgets::texts_of(entries));
}

QString SectionRules::white_balance_face_text(const QVariant& entries, int index) const {
    return QString::fromStdString(develop::white_balance_face_text(widgets::texts_of(entries), index));
}

QVariant SectionRules::curve_of_pointer(double mx, double my, double width, double height) const {
    const auto point = develop::curve_of_pointer(mx, my, width, height);
    // An invalid QVariant reaches QML as undefined, which a caller must test before reading x or
    // y.
    if (!point) return {};
    return QVariantMap{{QStringLiteral("x"), point->x}, {QStringLiteral("y"), point->y}};
}

QVariantMap SectionRules::plot_of_curve(double x, double y, double plot_width, double plot_height) const {
    const auto place = develop::plot_of_curve({x, y}, plot_width, plot_height);
    return {{QStringLiteral("x"), place.x}, {QStringLiteral("y"), place.y}};
}

bool SectionRules::curve_reset_enabled(const QVariant& paths, int channel) const {
    return develop::curve_reset_enabled(widgets::texts_of(paths), channel);
}

QString SectionRules::shown_curve_path(const QVariant& paths, int channel) const {
    const auto rows = widgets::texts_of(paths);
    // The test that enables the reset also decides whether a stored path is drawn. The indexing
    // below relies on it refusing a channel outside the rows. The fallback runs from bottom left
    // to top right, as y grows downward in path coordinates.
    if (!develop::curve_reset_enabled(rows, channel)) return QStringLiteral("M 0 1000 L 1000 0");
    return QString::fromStdString(rows[static_cast<std::size_t>(channel)]);
}

QVariantList SectionRules::mixer_bands() const {
    QVariantList bands;
    // Label and key are passed with their sizes, so neither needs a terminating zero.
    for (const auto& band : develop::mixer_bands)
        bands << QVariantMap{{QStringLiteral("label"), QString::fromUtf8(band.label.data(), band.label.size())},
                             {QStringLiteral("key"), QString::fromUtf8(band.key.data(), band.key.size())}};
    return bands;
}

QVariantList SectionRules::band_stops(int family, int band) const {
    // Any family other than 1 or 2 reads as hue, while the band goes on to band_gradient
    // unchecked.
    const auto page = family == 1 ? MixerFamily::saturation : family == 2 ? MixerFamily::luminance : MixerFamily::hue;
    QVariantList stops;
    for (const auto& stop : band_gradient(page, band))
        stops << QVariantMap{{QStringLiteral("position"), stop.position},
                             {QStringLiteral("color"), QColor(stop.colour.r, stop.colour.g, stop.colour.b)}};
    return stops;
}

// Without the prefix this would call itself without end.
bool SectionRules::effect_is_set(float amount) const { return develop::effect_is_set(amount); }

}  // namespace vantrel::ui::develop
