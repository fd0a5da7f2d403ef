/*
 * Carries the title bar's rules across to QML: arguments arrive as Qt types, the free functions in
 * the titlebar namespace do the work on plain types, and results go back as numbers, strings,
 * lists or maps. bar_row and bar_limits both build their row through row_of, so the placed cells
 * and the reported limits agree when given the same inputs. No state is kept, so QML must pass the
 * full set of inputs on each call.
 */
#include "app/ui/titlebar/title_bar_rules_object.hpp"

#include "app/ui/titlebar/title_bar_rules.hpp"

namespace vantrel::ui::titlebar {

namespace {

// The length is passed along because a string_view need not end in a null. Decoding as UTF-8 keeps
// characters such as the "…" of the export text whole.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// toStdString encodes as UTF-8, which q decodes, so a text survives the trip both ways.
std::string s(const QString& text) {
    return text.toStdString();
}

}  // namespace

namespace {

BarRow row_of(const QVariantMap& m) {
    // A key absent from the map reads as false or 0 without any error, so a misspelt name hides a
    // cell or gives it no width. The settings icon's width is not read from the map and keeps its
    // default of 16.
    BarRowInputs in;
    in.traffic_lights = m.value("traffic_lights").toBool();
    in.hide_window_buttons = m.value("hide_window_buttons").toBool();
    in.compact = m.value("compact").toBool();
    in.photo_bar = m.value("photo_bar").toBool();
    in.history = m.value("history").toBool();
    in.update = m.value("update").toBool();
    // Only minimum and preferred come from QML. The unbounded maximum and the stretch of 0 are put
    // back here, matching what the photo_bar_hints rule itself returns.
    in.photo_bar_hints = {m.value("photo_bar_min").toDouble(), m.value("photo_bar_preferred").toDouble(),
                          widgets::unbounded, 0};
    const double update_preferred = m.value("update_preferred").toDouble();
    in.update_hints = {30, update_preferred, widgets::unbounded, 0};
    in.export_hints = {m.value("export_min").toDouble(), m.value("export_preferred").toDouble(),
                       widgets::unbounded, 0};
    return titlebar::bar_row(in);
}

}  // namespace

QVariantList TitleBarRules::bar_row(const QVariantMap& m, double width) const {
    const BarRow row = row_of(m);
    QVariantList out;
    for (const auto& placed : widgets::solve_box(row.cells, row.box, width)) {
        // QML finds these values by key, so a renamed key must change on both sides.
        out.append(QVariantMap{{"position", placed.position}, {"size", placed.size}});
    }
    return out;
}

QVariantMap TitleBarRules::bar_limits(const QVariantMap& m) const {
    // The titlebar:: prefix is needed here and in the members below: the bare name would find the
    // member, which hides the free function.
    const BarLimits limits = titlebar::bar_limits(row_of(m));
    return {{"min_width", limits.width.min},
            {"preferred_width", widgets::clamped_preferred(limits.width)},
            {"max_width", limits.width.max},
            {"min_height", limits.height.min},
            {"preferred_height", limits.height.preferred},
            {"max_height", limits.height.max}};
}

QVariantMap TitleBarRules::photo_bar_hints(double title_column_width, bool photo_controls) const {
    const Hints h = titlebar::photo_bar_hints(title_column_width, photo_controls);
    // These two go back into bar_row and bar_limits as photo_bar_min and photo_bar_preferred.
    return {{"min", h.min}, {"preferred", h.preferred}};
}

int TitleBarRules::hovered_star(const QVariantList& star_hover) const {
    // All entries start as false, so a list shorter than star_count counts as not hovered for the
    // rest, and a longer one is cut off.
    std::array<bool, star_count> hover{};
    for (qsizetype i = 0; i < star_hover.size() && i < star_count; ++i) hover[i] = star_hover[i].toBool();
    return titlebar::hovered_star(hover);
}

int TitleBarRules::shown_rating(int hovered, bool enabled, int rating) const {
    return titlebar::shown_rating(hovered, enabled, rating);
}

int TitleBarRules::star_click(int rating, int star) const {
    return titlebar::star_click(rating, star);
}

QString TitleBarRules::star_tooltip(int rating, int star) const {
    return q(titlebar::star_tooltip(rating, star));
}

int TitleBarRules::flag_click(int flag, int f) const {
    return titlebar::flag_click(flag, f);
}

QString TitleBarRules::flag_colour(int flag, int f, bool hovered, bool enabled) const {
    return q(titlebar::flag_colour(flag, f, hovered, enabled));
}

QString TitleBarRules::flag_tooltip(int flag, int f, const QString& label) const {
    return q(titlebar::flag_tooltip(flag, f, s(label)));
}

QString TitleBarRules::flag_shortcut(int flag, int f, const QString& keys) const {
    return q(titlebar::flag_shortcut(flag, f, s(keys)));
}

QVariantMap TitleBarRules::history_enabled(bool actions_enabled, bool can_undo, bool can_redo,
                                           bool ready) const {
    const HistoryEnabled e = titlebar::history_enabled(actions_enabled, can_undo, can_redo, ready);
    return {{"undo", e.undo}, {"redo", e.redo}, {"history", e.history}};
}

QVariantMap TitleBarRules::toggle_history(bool panel_open) const {
    const HistoryToggle t = titlebar::toggle_history(panel_open);
    return {{"panel_open", t.panel_open}, {"refresh", t.refresh}};
}

QString TitleBarRules::update_message(const QString& version) const {
    return q(titlebar::update_message(s(version)));
}

QVariantMap TitleBarRules::update_layout(bool compact, double caption_width) const {
    const UpdateLayout l = titlebar::update_layout(compact, caption_width);
    // Maximum and stretch are left out, since row_of supplies them again for the update cell.
    return {{"padding_start", l.padding_start}, {"padding_end", l.padding_end}, {"min", l.hints.min},
            {"preferred", l.hints.preferred}};
}

QVariantMap TitleBarRules::export_look(const QString& exporting_file, const QString& label,
                                       const QString& keys, bool library_mode, int current_index,
                                       bool actions_enabled) const {
    // The function takes views of these temporary strings. They live until the call's full
    // expression ends, and ExportLook holds strings of its own, so nothing refers to them
    // afterwards.
    const ExportLook l = titlebar::export_look(s(exporting_file), s(label), s(keys), library_mode,
                                               current_index, actions_enabled);
    return {{"busy", l.busy},
            {"text", q(l.text)},
            {"tooltip", q(l.tooltip)},
            {"shortcut", q(l.shortcut)},
            {"enabled", l.enabled}};
}

}  // namespace vantrel::ui::titlebar
