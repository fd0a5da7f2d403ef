/*
 * Carries QML's maps to the layout functions and their results back: each call reads its inputs,
 * lets a free function compute, and packs the answer into a form QML can read. No call leaves
 * state behind, so QML passes in whatever the result depends on.
 */
#include "app/ui/viewer/viewer_overlay_rules.hpp"

#include "app/ui/viewer/viewer_overlay_layout.hpp"

#include <vector>

namespace vantrel::ui::viewer {

namespace {

// A missing key yields an invalid variant, which reads as false, so a caller can leave out the
// notices it doesn't have.
bool flag(const QVariantMap& m, const char* key) { return m.value(QLatin1String(key)).toBool(); }
// The fallback stands in for a missing key only; a present value that can't be converted reads as
// 0.
double number(const QVariantMap& m, const char* key, double fallback) {
    const auto v = m.value(QLatin1String(key));
    return v.isValid() ? v.toDouble() : fallback;
}

void put(QVariantMap& out, const char* name, const PillSlot& slot) {
    out.insert(QLatin1String(name), slot.shown);
    out.insert(QLatin1String(name) + QLatin1String("_y"), slot.y);
}

}  // namespace

QVariantMap ViewerOverlayRules::places(const QVariantMap& m) const {
    // The values fill OverlayInputs by position, so their order must follow its members: two
    // swapped flags would still compile. A missing text height counts as one line, 34 px.
    const OverlayPlaces p = place_overlays({flag(m, "photo_ready"), flag(m, "developing"), flag(m, "crop_open"),
                                            flag(m, "profiles_downloading"), flag(m, "profiles_missing"),
                                            flag(m, "raw_notice"), flag(m, "status"), flag(m, "showing_original"),
                                            flag(m, "show_clipping"), number(m, "view_width", 0),
                                            number(m, "right_inset", 0), flag(m, "line"),
                                            number(m, "status_height", pill_height),
                                            number(m, "line_height", pill_height)});
    QVariantMap out{{"free_width", p.free_width}, {"stack_top", p.stack_top}};
    put(out, "banner", p.banner);
    put(out, "raw_notice", p.raw_notice);
    put(out, "status", p.status);
    put(out, "original", p.original);
    put(out, "legend", p.legend);
    put(out, "badge", p.badge);
    put(out, "line", p.line);
    return out;
}

QVariantMap ViewerOverlayRules::library_places(const QVariantMap& m) const {
    const LibraryToastPlaces p = place_library_toasts(
        {number(m, "free_width", 0), number(m, "grid_top", 0), flag(m, "message"), number(m, "message_width", 0),
         flag(m, "line"), number(m, "line_width", 0), number(m, "stretch_x", 0), number(m, "stretch_width", 0),
         number(m, "count_x", 0)});
    QVariantMap out{{"message_x", p.message_x}, {"line_x", p.line_x}, {"wrap_width", p.wrap_width}};
    put(out, "message", p.message);
    put(out, "line", p.line);
    return out;
}

// Only the three values QML hands back are restored; the other members keep their defaults, so
// line_under_message must not come to depend on them.
double ViewerOverlayRules::library_line_y(double line_y, double wrap_width, bool message, double message_height) const {
    LibraryToastPlaces places;
    places.message.shown = message;
    places.line.y = line_y;
    places.wrap_width = wrap_width;
    return line_under_message(places, message_height);
}

QVariantMap ViewerOverlayRules::split_at_path(const QString& text) const {
    // The `viewer::` is needed because the member of the same name hides the free function. The
    // text crosses as UTF-8 and each part is decoded on its own, so a cut must not fall inside a
    // character.
    const PathSplit s = viewer::split_at_path(text.toStdString());
    return {{"before", QString::fromStdString(s.before)},
            {"path", QString::fromStdString(s.path)},
            {"after", QString::fromStdString(s.after)}};
}

double ViewerOverlayRules::right_inset(int photo_state) const { return right_inset_for(photo_state); }

double ViewerOverlayRules::centred_x(double free_width, double width) const {
    return viewer::centred_x(free_width, width);
}

double ViewerOverlayRules::capped_width(double preferred, double free_width) const {
    return viewer::capped_width(preferred, free_width);
}

QString ViewerOverlayRules::banner_text(bool downloading, bool failed, const QString& maker, float progress) const {
    return QString::fromStdString(viewer::banner_text(downloading, failed, maker.toStdString(), progress));
}

}  // namespace vantrel::ui::viewer
