/*
 * Carries values between QML and the widget layout functions. Each method turns its arguments into
 * the structs those functions take, lets them do the calculation, and packs the result into a map,
 * list or plain value under the key names QML reads. The small helpers at the top do the shared
 * conversions, including the defaults for missing keys. No result is kept between calls, so
 * related calls agree only when given the same inputs.
 */
#include "app/ui/widgets/widget_rules.hpp"

#include "app/ui/widgets/box_layout.hpp"
#include "app/ui/widgets/dropdown_popup.hpp"
#include "app/ui/widgets/label_hints.hpp"
#include "app/ui/widgets/progress_text.hpp"
#include "app/ui/widgets/push_button.hpp"
#include "app/ui/widgets/qml_texts.hpp"
#include "app/ui/widgets/scroll_bar_geometry.hpp"
#include "app/ui/widgets/segmented_control.hpp"
#include "app/ui/widgets/spinner.hpp"
#include "app/ui/widgets/step_slider.hpp"
#include "app/ui/widgets/switch_row.hpp"
#include "app/ui/widgets/tooltip_placement.hpp"

#include <vector>

namespace vantrel::ui::widgets {

namespace {

double number(const QVariantMap& map, const char* key, double fallback) {
    const auto it = map.constFind(QLatin1String(key));
    return it == map.cend() || !it->isValid() ? fallback : it->toDouble();
}

// Makes one cell per list entry, in order, hidden ones included, so that results can be matched to
// the QML list by index. An entry that isn't a map reads as an empty one and becomes a visible
// cell with the default hints.
std::vector<Cell> cells_of(const QVariantList& list) {
    std::vector<Cell> cells;
    cells.reserve(list.size());
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        Cell c;
        // Positional: the order must stay min, preferred, max, stretch, as in the Hints struct.
        c.hints = {number(m, "min", 0), number(m, "preferred", 0), number(m, "max", unbounded),
                   number(m, "stretch", 0)};
        c.visible = m.value(QStringLiteral("visible"), true).toBool();
        cells.push_back(c);
    }
    return cells;
}

Box box_of(const QVariantMap& m) {
    Box box{number(m, "padding_start", 0), number(m, "padding_end", 0), number(m, "spacing", 0)};
    // A missing or unknown name, like "stretch", matches no branch below and leaves the alignment
    // that Box starts with.
    const QString a = m.value(QStringLiteral("alignment")).toString();
    if (a == QLatin1String("start")) box.alignment = Alignment::start;
    else if (a == QLatin1String("center")) box.alignment = Alignment::center;
    else if (a == QLatin1String("end")) box.alignment = Alignment::end;
    return box;
}

QVariantMap hints_map(const Hints& h) {
    return {{"min", h.min}, {"preferred", h.preferred}, {"max", h.max}, {"stretch", h.stretch}};
}

// Joins the look's fixed measures and the solved row's positions in one flat map for both kinds of
// push button. Of the row's hints only min and preferred are passed on.
QVariantMap row_map(const ButtonLook& look, const ButtonRow& row) {
    return {{"height", look.height},          {"radius", look.radius},
            {"font_size", look.font_size},    {"font_weight", look.font_weight},
            {"indicator", look.indicator},    {"indicator_y", row.indicator_y},
            {"spinner_x", row.spinner_x},     {"icon_x", row.icon_x},
            {"label_x", row.label_x},         {"label_width", row.label_width},
            {"min_width", row.hints.min},     {"preferred_width", row.hints.preferred}};
}

}  // namespace

QVariantMap WidgetRules::box_hints(const QVariantList& cells, const QVariantMap& box) const {
    // The widgets:: prefix is needed: inside the class the plain name finds this method, which
    // hides the free function of the same name. The same holds for the other prefixed calls below.
    return hints_map(widgets::box_hints(cells_of(cells), box_of(box)));
}

QVariantList WidgetRules::solve_box(const QVariantList& cells, const QVariantMap& box, double size) const {
    QVariantList out;
    for (const Placement& p : widgets::solve_box(cells_of(cells), box_of(box), size)) {
        out.push_back(QVariantMap{{"position", p.position}, {"size", p.size}});
    }
    return out;
}

QVariantMap WidgetRules::button_row(bool has_icon, double label_width, double width, double height) const {
    const ButtonLook look = button_look(has_icon, height);
    // This kind of button has no busy state, so the row is solved with busy set to false.
    return row_map(look, solve_button_row(look, false, has_icon, label_width, width));
}

QVariantMap WidgetRules::primary_button_row(bool has_icon, bool busy, bool large, bool compact,
                                            double label_width, double width) const {
    const ButtonLook look = primary_button_look(has_icon, large, compact);
    return row_map(look, solve_button_row(look, busy, has_icon, label_width, width));
}

// Works in two passes, because a segment's width depends on its neighbours. The first collects the
// parts and hints of every segment; the second shares out `width` among them and then lays out
// each segment inside the width it received. `parts`, `hints` and `placed` run parallel to
// `segments`, so an entry must never be skipped in just one of them.
QVariantMap WidgetRules::segmented_control(const QVariantList& segments, double width) const {
    std::vector<SegmentParts> parts;
    std::vector<AxisHints> hints;
    for (const QVariant& v : segments) {
        const QVariantMap m = v.toMap();
        SegmentParts p;
        p.swatch = m.value(QStringLiteral("swatch")).toBool();
        const double label_width = number(m, "label_width", 0);
        // A label shorter than segment_height, or one with no height given, still counts as
        // segment_height tall.
        const double label_height = std::max(number(m, "label_height", 0), segment_height);
        // Min equals preferred, so a label measured at 40 asks for at least 40, and with stretch 1
        // and no upper bound it can take spare width. The height has stretch 0.
        p.label_width = {label_width, label_width, unbounded, 1};
        p.label_height = {label_height, label_height, unbounded, 0};
        // The key's presence decides, not its value: a trailing_width of 0 still makes a trailing
        // part.
        if (m.contains(QStringLiteral("trailing_width"))) {
            const double w = number(m, "trailing_width", 0);
            const double h = number(m, "trailing_height", 0);
            p.trailing_width = Hints{w, w, unbounded, 1};
            p.trailing_height = Hints{h, h, unbounded, 0};
        }
        hints.push_back(segment_hints(p));
        parts.push_back(p);
    }
    const AxisHints control = segmented_control_hints(hints);
    const auto placed = solve_segments(hints, width);
    QVariantList rows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the segment's size is passed in, not its position, so swatch_x, label_x and
        // trailing_x don't include the segment's own x.
        const SegmentRow r = solve_segment_row(parts[i], placed[i].size);
        rows.push_back(QVariantMap{{"x", placed[i].position},
                                   {"width", placed[i].size},
                                   {"swatch_x", r.swatch_x},
                                   {"label_x", r.label_x},
                                   {"label_width", r.label_width},
                                   {"trailing_x", r.trailing_x},
                                   {"trailing_width", r.trailing_width}});
    }
    return {{"min_width", control.horizontal.min},
            {"preferred_width", control.horizontal.preferred},
            {"min_height", control.vertical.min},
            {"preferred_height", control.vertical.preferred},
            {"segments", rows}};
}

QVariantMap WidgetRules::stable_label_size(double visible_width, double visible_height,
                                           double sizing_width, double sizing_height) const {
    // Width and height are solved separately with the same rule, each from the visible text's
    // measure and the sizing copy's.
    const auto text = [](double size) { return Hints{size, size, unbounded, 1}; };
    const Hints w = stable_label_hints(text(visible_width), text(sizing_width));
    const Hints h = stable_label_hints(text(visible_height), text(sizing_height));
    return {{"width", w.preferred}, {"height", h.preferred}};
}

QVariantMap WidgetRules::switch_row(double label_width, double label_height, double width) const {
    const Hints text_w{label_width, label_width, unbounded, 1};
    const Hints text_h{label_height, label_height, unbounded, 1};
    const SwitchHints hints = switch_hints(text_w, text_h);
    const SwitchRow row = solve_switch_row(text_w, width);
    // Both knob positions are returned whatever the switch's state; they depend on neither the
    // label nor the width, so toggling needs no new call.
    return {{"min_width", hints.horizontal.min},      {"preferred_width", hints.horizontal.preferred},
            {"min_height", hints.vertical.min},       {"preferred_height", hints.vertical.preferred},
            {"label_x", row.label_x},                 {"label_width", row.label_width},
            {"knob_on", switch_knob_x(true)},         {"knob_off", switch_knob_x(false)}};
}

double WidgetRules::key_cap_width(double text_width) const {
    // The text may shrink to 0 but prefers its measured width. Only the horizontal result is read,
    // so default hints stand in for the height.
    return key_cap_hints(Hints{0, text_width, unbounded, 0}, Hints{}).horizontal.preferred;
}

QVariantMap WidgetRules::tooltip_card_size(double text_width, double text_height,
                                           double key_cap_width, bool has_key_cap) const {
    const Size s = widgets::tooltip_card_size({text_width, text_height}, key_cap_width, has_key_cap);
    return {{"width", s.width}, {"height", s.height}};
}

QVariantMap WidgetRules::place_tooltip_card(double anchor_x, double anchor_y, double anchor_width,
                                            double anchor_height, double card_width,
                                            double card_height, double window_width,
                                            double window_height) const {
    const WindowPoint p = widgets::place_tooltip_card({anchor_x, anchor_y, anchor_width, anchor_height},
                                                      {card_width, card_height},
                                                      {window_width, window_height});
    return {{"x", p.x}, {"y", p.y}};
}

double WidgetRules::spinner_angle(double clock_ms) const { return widgets::spinner_angle(clock_ms); }

QVariantMap WidgetRules::scroll_bar(double visible_height, double content_height, double offset) const {
    const ScrollBarGeometry bar{visible_height, content_height};
    // Only handle_offset depends on `offset`; the other entries change with the two heights alone.
    return {{QStringLiteral("range"), bar.scroll_range()},
            {QStringLiteral("handle_length"), bar.handle_length()},
            {QStringLiteral("handle_travel"), bar.handle_travel()},
            {QStringLiteral("handle_offset"), bar.handle_offset(offset)},
            {QStringLiteral("shown"), bar.shown()},
            {QStringLiteral("draggable"), bar.draggable()}};
}

double WidgetRules::scroll_bar_drag(double visible_height, double content_height, double start_offset,
                                    double moved) const {
    return ScrollBarGeometry{visible_height, content_height}.dragged_offset(start_offset, moved).value_or(start_offset);
}

double WidgetRules::dropdown_content_height(const QVariant& options) const {
    // Both dropdown heights read the options through texts_of(), so they are worked out from the
    // same rows.
    return widgets::dropdown_content_height(texts_of(options));
}

double WidgetRules::dropdown_popup_height(const QVariant& options) const {
    return widgets::dropdown_popup_height(texts_of(options));
}

QVariantMap WidgetRules::step_slider(double width, int option_count) const {
    const StepSlider slider{width, option_count};
    QVariantList steps;
    // The list index is the step number. With a step_count() of 0 the list is empty.
    for (int i = 0; i < slider.step_count(); ++i) steps.push_back(slider.step_x(i));
    return {{QStringLiteral("track_length"), slider.track_length()}, {QStringLiteral("steps"), steps}};
}

int WidgetRules::step_at(double width, int option_count, double pointer_x) const {
    // The slider is rebuilt from its arguments on each call, so width and option_count must match
    // those given to step_slider() for the pointer to hit the steps as drawn.
    return StepSlider{width, option_count}.step_at(pointer_x);
}

int WidgetRules::step_chosen(double width, int option_count, double pointer_x, int value) const {
    return StepSlider{width, option_count}.chosen_on_release(pointer_x, value).value_or(-1);
}

double WidgetRules::drawn_fraction(double progress) const { return widgets::drawn_fraction(progress); }

QString WidgetRules::percent_text(double fraction) const {
    // fromStdString() reads the bytes as UTF-8.
    return QString::fromStdString(widgets::percent_text(fraction));
}

double WidgetRules::count_fraction(int done, int total) const { return widgets::count_fraction(done, total); }

QString WidgetRules::count_text(int done, int total) const {
    return QString::fromStdString(widgets::count_text(done, total));
}

}  // namespace vantrel::ui::widgets
