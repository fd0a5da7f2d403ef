/*
 * Converts a brush size to display text and typed text back to a size. side_known chooses between
 * pixels and raw size for the unit, number, note and parser, so these agree only when given the
 * same longer side. brush_pixels makes no such check and expects a usable side.
 */
#include "app/ui/masks/brush_size_text.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace vantrel::ui::masks {

namespace {

// NaN fails the first comparison and infinity the second test.
bool side_known(double long_side) { return long_side > 0 && std::isfinite(long_side); }

std::string whole(double value) {
    const double r = std::round(value);
    return fmt::format("{}", r == 0 ? 0.0 : r);  // never "-0"
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Size 40 on a side of 6000 is 6000 * 0.08 = 480 pixels.
double brush_pixels(double size, double long_side) { return std::round(long_side * (size * brush_unit)); }

std::string brush_size_unit(double long_side) { return side_known(long_side) ? "px" : ""; }

std::string brush_size_number(double size, double long_side) {
    return side_known(long_side) ? whole(brush_pixels(size, long_side)) : whole(size);
}

std::string brush_size_note(double size, double long_side) {
    return side_known(long_side) ? whole(brush_pixels(size, long_side)) + " px" : std::string{};
}

double brush_size_from_text(std::string_view text, double long_side) {
    text = trimmed(text);
    // std::from_chars accepts a minus sign but not a leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be consumed, so "12px" gives 0. "inf" and "nan" do parse, hence the
    // finite check.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(n)) n = 0;
    // The inverse of brush_pixels without rounding: 480 typed on a side of 6000 is 480 / 12 = 40.
    return side_known(long_side) ? n / (long_side * brush_unit) : n;
}

}  // namespace vantrel::ui::masks
