/*
 * Answers QML bindings about the presets picker by calling the plain C++ geometry functions and
 * packing their results into QVariantMaps. No method keeps state, so a result depends on the
 * arguments alone. Rows arrive as a list of maps, from which only the keys "name", "badge" and
 * "group" are read. The keys of the returned maps are matched by name in QML, so renaming one here
 * breaks its bindings without a compile error.
 */
#include "app/ui/presets/picker_rules.hpp"

#include "app/ui/presets/picker_geometry.hpp"

#include <vector>

namespace vantrel::ui::presets {
namespace {

QVariantMap place(const widgets::Placement& p) { return {{"x", p.position}, {"width", p.size}}; }

QVariantMap hints_map(const widgets::Hints& h) {
    return {{"min", h.min}, {"preferred", h.preferred}, {"max", h.max}, {"stretch", h.stretch}};
}

// An index outside the list gives an empty map, whose values read as empty strings, so callers can
// look up a row before knowing that it exists.
QVariantMap row_at(const QVariantList& rows, int index) {
    return index >= 0 && index < rows.size() ? rows[index].toMap() : QVariantMap{};
}

}  // namespace

QVariantMap PresetsPickerRules::chosen(const QVariantList& rows, int selected) const {
    const bool has = has_selection(selected, static_cast<int>(rows.size()));
    const QVariantMap row = row_at(rows, selected);
    // Read without checking `has`: a missing row or badge leaves it empty, and show_badge tests
    // both conditions.
    const QString detail = row.value(QStringLiteral("badge")).toString();
    return {{"has_selection", has},
            {"name", has ? row.value(QStringLiteral("name")).toString() : QStringLiteral("None")},
            {"detail", detail},
            {"show_badge", has && !detail.isEmpty()}};
}

QVariantMap PresetsPickerRules::picker_row(double width, double name_width, double badge_width) const {
    // The `presets::` prefix is needed: inside this member its own name hides the free function.
    const PickerRow r = presets::picker_row(width, name_width, badge_width);
    return {{"cells", r.cells},          {"star_x", r.star.position},     {"name_x", r.name.position},
            {"name_width", r.name.size}, {"badge_x", r.badge.position},   {"chevron_x", r.chevron.position}};
}

QVariantMap PresetsPickerRules::picker_hints(double name_width, double badge_width) const {
    // Only the hints are read and the placements are dropped, so 0 serves as the width.
    return hints_map(presets::picker_row(0, name_width, badge_width).hints);
}

QVariantMap PresetsPickerRules::popup(const QVariantList& rows, double offset) const {
    // Built from the row count alone, so what the rows contain has no effect on the heights.
    const PopupGeometry g{static_cast<int>(rows.size())};
    std::vector<int> groups;
    groups.reserve(rows.size());
    for (const QVariant& row : rows) {
        bool ok = false;
        const int group = row.toMap().value(QStringLiteral("group")).toInt(&ok);
        // A row whose group is missing or not a number counts as group 0 rather than being
        // skipped: groups[i] must stay the group of rows[i], because the heading index found below
        // is used to look up a row.
        groups.push_back(ok ? group : 0);
    }
    const int heading = heading_index(groups, offset);
    return {{"height", g.height()},
            {"list_height", g.list_height()},
            {"content_height", g.content_height()},
            {"content_overflow", g.content_overflow()},
            {"thumb_length", g.scroll_bar().handle_length()},
            {"top_row", g.top_row(offset)},
            {"heading_index", heading},
            {"heading_text", row_at(rows, heading).value(QStringLiteral("name")).toString()},
            {"sticky", sticky_heading_shown(heading, offset)}};
}

QVariantMap PresetsPickerRules::footer(double width, double save_label_width, double import_label_width,
                                       bool has_import, bool has_folder) const {
    const Footer f = presets::footer(width, save_label_width, import_label_width, has_import, has_folder);
    return {{"save", place(f.save)}, {"import_button", place(f.import)}, {"spacer", place(f.spacer)}, {"folder", place(f.folder)}};
}

QVariantMap PresetsPickerRules::footer_button(double width, double label_width) const {
    const FooterButton b = presets::footer_button(width, label_width);
    return {{"icon_x", b.icon.position}, {"label_x", b.label.position}, {"label_width", b.label.size}};
}

}  // namespace vantrel::ui::presets
