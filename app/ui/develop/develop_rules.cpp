/*
 * Wraps the develop rules in Qt value types. Each method turns its arguments into plain numbers,
 * strings or a short-lived SliderModel, calls the rule, and packs the result into a QVariant, map
 * or list. A rule that yields no value comes out as an invalid QVariant, so callers can tell it
 * from 0. Text typed or shown goes through one decimal separator, taken from the locale.
 */
#include "app/ui/develop/develop_rules.hpp"

#include "app/ui/develop/color_shift_pick.hpp"
#include "app/ui/develop/hue_strip_math.hpp"
#include "app/ui/develop/mask_controls.hpp"
#include "app/ui/develop/slider_model.hpp"
#include "app/ui/develop/slider_scale.hpp"

#include <QLocale>

#include <vector>

namespace vantrel::ui::develop {

namespace {

// Sets the range and step alone; the other fields keep SliderModel's defaults.
SliderModel scale(double minimum, double maximum, double step = 0.01) {
    return SliderModel{.minimum = minimum, .maximum = maximum, .step = step};
}

QVariant maybe(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// An entry that does not convert becomes 0 rather than being dropped, so the numbers keep the
// list's length and order.
std::vector<double> numbers(const QVariantList& list) {
    std::vector<double> out;
    out.reserve(list.size());
    for (const QVariant& v : list) out.push_back(v.toDouble());
    return out;
}

}  // namespace

// The rules take the separator as a single char. A comma locale gives a comma, while a separator
// that is longer or outside ASCII falls back to the point. The default locale is asked on each
// call, so a change to it takes effect at once.
char DevelopRules::decimal_separator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 0x80) return static_cast<char>(point.front().unicode());
    return '.';
}

double DevelopRules::position(double value, double width, double minimum, double maximum) const {
    // No step is passed, so the model has the 0.01 that scale() defaults to.
    return scale(minimum, maximum).position(value, width);
}

QVariant DevelopRules::value_from_x(double x, double width, double minimum, double maximum, double step) const {
    return maybe(scale(minimum, maximum, step).value_from_x(x, width));
}

bool DevelopRules::modified(double value, double default_value, double step) const {
    return SliderModel{.step = step, .default_value = default_value}.modified(value);
}

QString DevelopRules::value_text(double value, double minimum, int decimals, const QString& unit,
                                 const QString& value_text) const {
    const SliderModel m{.minimum = minimum, .decimals = decimals, .unit = unit.toStdString()};
    // Both string conversions use UTF-8, so a unit outside ASCII, such as a degree sign, comes
    // through whole.
    return QString::fromStdString(m.display_text(value, value_text.toStdString(), decimal_separator()));
}

QString DevelopRules::edit_text(double value, int decimals) const {
    // Uses the same separator as commit_text, so the text offered for editing is read back by the
    // same convention.
    return QString::fromStdString(fixed_text(value, decimals, decimal_separator()));
}

QVariant DevelopRules::commit_text(const QString& text, double minimum, double maximum, double step,
                                   const QVariant& host_value) const {
    SliderModel::HostConversion host;
    // Without a host value, host stays as default-constructed. A valid value that is not a number
    // still counts as given, and converts to 0.
    if (host_value.isValid() && !host_value.isNull()) {
        const double v = host_value.toDouble();
        // The host has converted the text already, so the callback ignores what it is handed and
        // returns that number, captured by value.
        host = [v](std::string_view) { return v; };
    }
    return maybe(scale(minimum, maximum, step).commit_text(text.toStdString(), decimal_separator(), host));
}

QVariantMap DevelopRules::header_places(double width, double value_text_width, bool editing) const {
    // The develop:: prefix is needed wherever a method shares its rule's name: inside the class
    // the plain name finds the method, which hides the free function.
    const HeaderPlaces p = develop::header_places(width, value_text_width, editing);
    return {{"caption_width", p.caption_width}, {"value_x", p.value_x}, {"value_width", p.value_width}};
}

QVariantMap DevelopRules::slider_column(double header_height) const {
    const SliderColumn c = develop::slider_column(header_height);
    return {{"track_y", c.track_y}, {"height", c.height}};
}

QVariantList DevelopRules::ticks(double minimum, double maximum, double tick_step, bool has_marks, double width) const {
    QVariantList out;
    for (const double x : tick_xs(minimum, maximum, tick_step, has_marks, width)) out.append(x);
    return out;
}

QVariantMap DevelopRules::mark(double value, double minimum, double maximum, double width) const {
    const MarkPlace p = mark_place(value, minimum, maximum, width);
    return {{"x", p.x}, {"shown", p.shown}};
}

QVariantMap DevelopRules::tile_row_hints(const QVariantList& title_widths) const {
    // The converted widths stay in a local, so they outlive the call that reads them.
    const std::vector<double> widths = numbers(title_widths);
    const widgets::Hints h = develop::tile_row_hints(widths);
    return {{"min", h.min}, {"preferred", h.preferred}, {"max", h.max}, {"stretch", h.stretch}};
}

QVariantList DevelopRules::solve_tile_row(const QVariantList& title_widths, double width) const {
    const std::vector<double> widths = numbers(title_widths);
    QVariantList out;
    // The places are appended in the order the rule returns them, with nothing else to tie a place
    // to its title.
    for (const widgets::Placement& p : develop::solve_tile_row(widths, width))
        out.append(QVariantMap{{"position", p.position}, {"size", p.size}});
    return out;
}

QVariantMap DevelopRules::tile_column(double tile_width, double title_height) const {
    const TileColumn c = develop::tile_column(tile_width, title_height);
    return {{"icon_x", c.icon_x}, {"icon_y", c.icon_y}, {"title_y", c.title_y}};
}

QVariantMap DevelopRules::brush_mode_label_place(double button_width, double text_width, double text_height) const {
    const LabelPlace p = develop::brush_mode_label_place(button_width, text_width, text_height);
    return {{"x", p.x}, {"y", p.y}};
}

QVariantMap DevelopRules::thumbnail_hints(double source_width, double source_height) const {
    const ThumbnailHints h = develop::thumbnail_hints(source_width, source_height);
    return {{"width", h.width}, {"height", h.height}};
}

QVariant DevelopRules::strip_hue(double x, double width) const {
    // This tests whether there is a hue, not its value, so a hue of 0 is passed on as 0.
    const auto hue = hue_from_x(x, width);
    return hue ? QVariant(*hue) : QVariant();
}

QVariant DevelopRules::strip_range(double x, double width, double hue) const {
    // Likewise, a range of 0 differs from no range.
    const auto range = range_from_x(x, width, hue);
    return range ? QVariant(*range) : QVariant();
}

QVariantMap DevelopRules::strip_positions(double width, double hue, double range) const {
    const StripPositions at = develop::strip_positions(width, hue, range);
    return {{"centre", at.centre}, {"left", at.left}, {"right", at.right}};
}

QVariantMap DevelopRules::strip_press(double x, double width, double hue, double range) const {
    const StripPress press = develop::strip_press(x, width, hue, range);
    // The hue key is there even when the press sets no hue; it then holds an invalid QVariant, so
    // check it before use.
    return {{"range_mode", press.range_mode}, {"hue", press.hue ? QVariant(*press.hue) : QVariant()}};
}

double DevelopRules::strip_handle_size(bool pressed, bool range_mode, bool active) const {
    return handle_size(pressed, range_mode, active);
}

double DevelopRules::strip_marker_width(bool pressed, bool range_mode) const {
    return marker_width(pressed, range_mode);
}

QVariantMap DevelopRules::pick_step(bool picking, int current_target, int own_target) const {
    // The current target does not affect the outcome. With picking on for target 5, a click from
    // picker 2 gives picking off, target 2 and turn_on false; a second click arms picker 2 and
    // sets turn_on.
    const PickStep step = develop::pick_step(picking, current_target, own_target);
    return {{"picking", step.picking}, {"pick_target", step.pick_target}, {"turn_on", step.turn_on}};
}

QString DevelopRules::color_shift_text(double hue, double range) const {
    return QString::fromStdString(develop::color_shift_text(hue, range));
}

}  // namespace vantrel::ui::develop
