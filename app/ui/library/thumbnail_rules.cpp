/*
 * Passes the photo cell's calculations on to free functions and packs their results into maps for
 * QML; it keeps no state.
 */
#include "app/ui/library/thumbnail_rules.hpp"

#include "app/ui/library/caption_layout.hpp"
#include "app/ui/library/thumbnail_fit.hpp"

#include <algorithm>

namespace vantrel::ui::library {

QVariantMap ThumbnailRules::fit(double area_width, double area_height, double padding, double width,
                                double height) const {
    const ThumbnailFit f = fit_thumbnail(area_width, area_height, padding, width, height);
    return {{QStringLiteral("scale"), f.scale}, {QStringLiteral("x"), f.x}, {QStringLiteral("y"), f.y}};
}

// Without the library:: prefix this would call itself.
double ThumbnailRules::wheel_delta(double dx, double dy) const { return library::wheel_delta(dx, dy); }

QString ThumbnailRules::stars(int rating) const {
    // The count is capped before the string is built: 3 gives three stars, 7 gives five, and 0 or
    // less gives an empty string.
    return rating > 0 ? QString(std::min(rating, 5), QChar(0x2605)) : QString();
}

QVariantMap ThumbnailRules::caption_name(double line_width, double group_width, double name_width) const {
    const CaptionNameBox box = caption_name_box(line_width, group_width, name_width);
    return {{QStringLiteral("x"), box.x}, {QStringLiteral("width"), box.width}};
}

}  // namespace vantrel::ui::library
