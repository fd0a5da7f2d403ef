#pragma once
// The develop slider's arithmetic: where a value stands on the track, which value a pointer
// position or a typed text gives, and how the value reads in the header. Hosts may configure
// anything; whatever they give, nothing here hands back a value that is not finite.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::ui::develop {

// The thumb's half width: the track runs from x 7 to width − 7 of the track area.
inline constexpr double track_inset = 7;
// The value editor's fixed width in the header.
inline constexpr double editor_width = 76;

struct SliderModel {
    double minimum = 0;
    double maximum = 1;
    double step = 0.01;
    int decimals = 2;
    double default_value = 0;
    std::string unit;  // UTF-8

    double range() const { return maximum - minimum; }

    // x on the track area of `value` on a slider `width` wide. A value outside the range lands
    // outside the track; without a usable range every value stands at the left end.
    double position(double value, double width) const;

    // The value a pointer at `x` asks for: clamped to the track, snapped to the multiples of
    // `step` counted from 0 (half away from zero), clamped to the range. Nothing without a track
    // wider than the two insets, a positive range and a positive step.
    std::optional<double> value_from_x(double x, double width) const;

    // `v` snapped to the step and clamped into the range; nothing when that isn't finite.
    std::optional<double> snap(double v) const;

    // The value differs from the default by more than half a step.
    bool modified(double value) const;
    // The default marker stands strictly inside the range.
    bool shows_default_marker() const { return minimum < default_value && default_value < maximum; }

    // The header's text: `value_text` when not empty; else a "+" for a positive value of a
    // range that reaches below 0, the number with `decimals` fractional digits and `separator` as
    // decimal point, and the unit ("°" glued to the number, any other after a space).
    std::string display_text(double value, std::string_view value_text, char separator) const;
    // The editor's starting text: the number alone, as the display writes it.
    std::string edit_text(double value, char separator) const;
    // A typed text: the value to commit, or nothing when the text is no finite number (the
    // editor then closes and the value stays). A host that shows its value in other units
    // (kelvin, pixels) turns a text that is a number into a value with `host`; whatever it gives
    // is snapped to the step and clamped like a plain number.
    using HostConversion = std::function<double(std::string_view)>;
    std::optional<double> commit_text(std::string_view text, char separator, const HostConversion& host = {}) const;
};

// `value` with max(decimals, 0) fractional digits and `separator` for the point; a negative zero
// is written without its sign.
std::string fixed_text(double value, int decimals, char separator);

// The number a typed text holds: optional blanks around an optional sign, digits with at most one
// `separator`, an optional exponent. Where the separator isn't the point, a point makes the text
// no number. Infinities and not-a-number are no numbers either.
std::optional<double> parse_number(std::string_view text, char separator);

// The header row: the caption takes what the value's cell leaves.
struct HeaderPlaces {
    double caption_width = 0;
    double value_x = 0;
    double value_width = 0;
};
HeaderPlaces header_places(double width, double value_text_width, bool editing);

// The slider's column: header, 6 px, the 24 px track area.
struct SliderColumn {
    double track_y = 0;
    double height = 0;
};
SliderColumn slider_column(double header_height);

}  // namespace vantrel::ui::develop
