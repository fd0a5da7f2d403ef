/*
 * Converts slider values to kelvin and typed kelvin back; only the display direction rounds to
 * tens.
 */
#include "app/ui/develop/kelvin_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantrel::ui::develop {

long kelvin_of(double value) {
    // The lower bound of 1 keeps the divisor positive, so a value of 0 reads as 1000000.
    const double kelvin = 1e6 / std::max(-value, 1.0);
    return std::lround(kelvin / 10.0) * 10;
}

std::string kelvin_number_text(double value) { return std::to_string(kelvin_of(value)); }

double value_of_kelvin_text(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars accepts no leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A partly read text such as "55x" counts as no number rather than as 55.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number)) number = 0;
    return -1e6 / std::max(number, 1.0);
}

}  // namespace vantrel::ui::develop
