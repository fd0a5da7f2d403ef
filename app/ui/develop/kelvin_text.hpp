#pragma once
// The Temperature slider's kelvin mode: its value is -1e6 / kelvin (a negative mired value).
#include <string>
#include <string_view>

namespace vantrel::ui::develop {

// Kelvin of a slider value, rounded to the nearest 10 (halves away from zero).
long kelvin_of(double value);
// "5500" for -181.818.
std::string kelvin_number_text(double value);
// The slider value of a typed kelvin number; text that is no number counts as 0, and anything
// below 1 K as 1 K.
double value_of_kelvin_text(std::string_view text);

}  // namespace vantrel::ui::develop
