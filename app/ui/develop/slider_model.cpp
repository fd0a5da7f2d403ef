/*
 * Maps slider values to track positions and text, and pointer positions and typed text back to
 * values. Both input paths end in snap, which alone applies the step and the range, so a dragged
 * and a typed value obey the same rules. An empty optional means that nothing is to be written.
 */
#include "app/ui/develop/slider_model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantrel::ui::develop {

namespace {

constexpr std::string_view degree_sign = "\xC2\xB0";

bool usable_scale(const SliderModel& m) {
    return std::isfinite(m.minimum) && std::isfinite(m.maximum) && m.range() > 0 && std::isfinite(m.step) &&
           m.step > 0;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

double SliderModel::position(double value, double width) const {
    const double r = range();
    // The negated comparison also catches a NaN range, so the division below has a positive
    // divisor.
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(value)) return track_inset;
    return track_inset + (width - 2 * track_inset) * (value - minimum) / r;
}

std::optional<double> SliderModel::snap(double v) const {
    if (!usable_scale(*this) || !std::isfinite(v)) return std::nullopt;
    // Multiples count from 0, not from the minimum: with minimum 5 and step 10, 12 snaps to 10.
    // Clamping comes after rounding because rounding can leave the range: with maximum 1 and step
    // 0.35, 1 rounds to 1.05 and returns to 1.
    double snapped = step * std::round(v / step);
    snapped = std::max(minimum, std::min(snapped, maximum));
    if (!std::isfinite(snapped)) return std::nullopt;
    return snapped + 0.0;  // no negative zero
}

std::optional<double> SliderModel::value_from_x(double x, double width) const {
    const double track = width - 2 * track_inset;
    if (!(track > 0) || !std::isfinite(track) || !std::isfinite(x) || !usable_scale(*this)) return std::nullopt;
    // Pointers beyond the track give its ends. At width 114 over 0 to 100, x 57 is halfway and
    // asks for 50.
    const double t = std::clamp((x - track_inset) / track, 0.0, 1.0);
    return snap(minimum + range() * t);
}

bool SliderModel::modified(double value) const { return std::abs(value - default_value) > step * 0.5; }

std::string fixed_text(double value, int decimals, char separator) {
    if (value == 0) value = 0;  // drops the sign of a negative zero
    // The cap keeps the text inside the buffer: a sign, up to 309 integer digits, the point and
    // 100 decimals make 411 characters.
    const int digits = std::clamp(decimals, 0, 100);
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (error != std::errc()) return {};
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string SliderModel::display_text(double value, std::string_view value_text, char separator) const {
    // A host's own text is shown as given, without sign or unit added.
    if (!value_text.empty()) return std::string(value_text);
    std::string text;
    if (value > 0 && minimum < 0) text += '+';
    text += fixed_text(value, decimals, separator);
    if (unit == degree_sign) {
        text += unit;
    } else if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string SliderModel::edit_text(double value, char separator) const {
    return fixed_text(value, decimals, separator);
}

std::optional<double> parse_number(std::string_view text, char separator) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars reads a minus itself, so without this check "--5" would pass as 5.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    // With a comma as separator, "1.5" is refused here, while "1,5" becomes "1.5" below for
    // from_chars, which knows only the point.
    if (separator != '.' && text.find('.') != std::string_view::npos) return std::nullopt;
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), separator, '.');
    double v = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // Rejects trailing characters, overflow, and the words for infinity and NaN that from_chars
    // accepts.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> SliderModel::commit_text(std::string_view text, char separator, const HostConversion& host) const {
    // The text must parse before the host sees it, since a host conversion may answer junk with a
    // number, as value_of_kelvin_text does.
    const std::optional<double> typed = parse_number(text, separator);
    if (!typed) return std::nullopt;
    return snap(host ? host(text) : *typed);
}

HeaderPlaces header_places(double width, double value_text_width, bool editing) {
    const double cell = editing ? editor_width : std::max(value_text_width, 0.0);
    // The value's x may go negative so that its right edge stays at the width: editing at width 50
    // gives x -26 and width 76.
    return {std::max(width - cell, 0.0), width - cell, cell};
}

SliderColumn slider_column(double header_height) {
    return {header_height + 6, header_height + 6 + 24};
}

}  // namespace vantrel::ui::develop
