#include "app/ui/viewer/viewer_overlay_rules.hpp"

#include "app/ui/viewer/pipeline_group_layout.hpp"
#include "app/ui/viewer/viewer_overlay_layout.hpp"

#include <vector>

namespace vantrel::ui::viewer {

namespace {

bool flag(const QVariantMap& m, const char* key) { return m.value(QLatin1String(key)).toBool(); }
double number(const QVariantMap& m, const char* key, double fallback) {
    const auto v = m.value(QLatin1String(key));
    return v.isValid() ? v.toDouble() : fallback;
}

std::vector<widgets::Hints> hints_of(const QVariantList& cells) {
    std::vector<widgets::Hints> out;
    out.reserve(cells.size());
    for (const auto& v : cells) {
        const auto m = v.toMap();
        out.push_back({number(m, "min", 0), number(m, "preferred", 0), number(m, "max", widgets::unbounded),
                       number(m, "stretch", 0)});
    }
    return out;
}

void put(QVariantMap& out, const char* name, const PillSlot& slot) {
    out.insert(QLatin1String(name), slot.shown);
    out.insert(QLatin1String(name) + QLatin1String("_y"), slot.y);
}

}  // namespace

QVariantMap ViewerOverlayRules::places(const QVariantMap& m) const {
    const OverlayPlaces p = place_overlays({flag(m, "photo_ready"), flag(m, "developing"), flag(m, "crop_open"),
                                            flag(m, "profiles_downloading"), flag(m, "profiles_missing"),
                                            flag(m, "raw_notice"), flag(m, "status"), flag(m, "showing_original"),
                                            flag(m, "show_clipping"), number(m, "view_width", 0),
                                            number(m, "right_inset", 0)});
    QVariantMap out{{"free_width", p.free_width}, {"stack_top", p.stack_top}};
    put(out, "banner", p.banner);
    put(out, "raw_notice", p.raw_notice);
    put(out, "status", p.status);
    put(out, "original", p.original);
    put(out, "legend", p.legend);
    put(out, "badge", p.badge);
    return out;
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

QVariantList ViewerOverlayRules::group_column(const QVariantList& cells, double content_height) const {
    QVariantList out;
    for (const auto& p : viewer::group_column(hints_of(cells), content_height))
        out.push_back(QVariantMap{{"position", p.position}, {"size", p.size}});
    return out;
}

QVariantMap ViewerOverlayRules::group_width(const QVariantList& cells) const {
    const auto h = viewer::group_width(hints_of(cells));
    return {{"min", h.min}, {"preferred", h.preferred}, {"max", h.max}, {"stretch", h.stretch}};
}

}  // namespace vantrel::ui::viewer
