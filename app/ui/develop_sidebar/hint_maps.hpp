#pragma once
// Size hints and placements to and from the maps QML passes: {min, preferred, max, stretch} and
// {position, size}. A missing key reads as a cell that takes no room.
#include "app/ui/widgets/box_layout.hpp"

#include <QVariantList>
#include <QVariantMap>

namespace vantrel::ui::develop_sidebar {

inline double number(const QVariantMap& map, const char* key, double fallback) {
    const auto it = map.constFind(QLatin1String(key));
    return it == map.cend() || !it->isValid() || it->isNull() ? fallback : it->toDouble();
}

inline widgets::Hints hints_of(const QVariantMap& all, const char* key) {
    const QVariantMap m = all.value(QLatin1String(key)).toMap();
    return {number(m, "min", 0), number(m, "preferred", 0), number(m, "max", widgets::unbounded),
            number(m, "stretch", 0)};
}

inline QVariantMap map_of(const widgets::Hints& h) {
    return {{"min", h.min}, {"preferred", h.preferred}, {"max", h.max}, {"stretch", h.stretch}};
}

inline QVariantMap map_of(const widgets::Placement& p) { return {{"position", p.position}, {"size", p.size}}; }

template <class Placements>
QVariantList list_of(const Placements& placements) {
    QVariantList out;
    for (const auto& p : placements) out.push_back(map_of(p));
    return out;
}

}  // namespace vantrel::ui::develop_sidebar
