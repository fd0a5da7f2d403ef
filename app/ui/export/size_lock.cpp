/*
 * Keeps the export width and height in proportion while the lock is closed, and turns a size
 * field's text into a number. The edit functions take the fields by value, change one side and
 * return the copy, so nothing is stored here. A derived side goes through usable_aspect and then
 * derived_side. Text goes through read_number, on which typed_size and text_shows both build.
 */
#include "app/ui/export/size_lock.hpp"

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vantrel::ui::export_ {

int derived_side(double value) {
    const double rounded = std::round(value);
    if (std::isnan(rounded) || rounded < 1.0) return 1;
    constexpr double top = std::numeric_limits<int>::max();
    // Tested before the cast, because converting a double beyond int's range is undefined
    // behaviour.
    if (rounded >= top) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

double usable_aspect(double aspect) { return std::isfinite(aspect) && aspect > 0.0 ? aspect : 1.0; }

SizeFields toggle_lock(SizeFields fields, double aspect) {
    fields.keep = !fields.keep;
    // A width of 3000 at aspect 1.5 gives a height of 2000. The previous height is overwritten, so
    // opening the lock again doesn't bring it back.
    if (fields.keep) fields.height = derived_side(static_cast<double>(fields.width) / usable_aspect(aspect));
    return fields;
}

SizeFields edit_width(SizeFields fields, int n, double aspect) {
    fields.width = n;
    if (fields.keep) fields.height = derived_side(static_cast<double>(n) / usable_aspect(aspect));
    return fields;
}

SizeFields edit_height(SizeFields fields, int n, double aspect) {
    fields.height = n;
    if (fields.keep) fields.width = derived_side(usable_aspect(aspect) * static_cast<double>(n));
    return fields;
}

std::optional<double> read_number(std::string_view text, char decimal_point) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string own(text);
    if (decimal_point != '.') {
        // With ',' as the separator "1.5" is refused, while "1,5" becomes "1.5", the form
        // from_chars reads in any locale.
        if (own.find('.') != std::string::npos) return std::nullopt;
        std::replace(own.begin(), own.end(), decimal_point, '.');
    }
    std::string_view digits = own;
    // from_chars accepts a leading minus but no plus.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "12px" stops at the p, short of the end, and so counts as no number.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (std::isnan(value)) return std::nullopt;
    return value;
}

std::optional<int> typed_size(std::string_view text, char decimal_point) {
    const auto value = read_number(text, decimal_point);
    // The limit applies before rounding, so 0.6 is refused although it would round to 1.
    if (!value || !std::isfinite(*value) || !(*value >= 1.0)) return std::nullopt;
    const double rounded = std::round(*value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

bool text_shows(std::string_view text, int value, char decimal_point) {
    const double typed = read_number(text, decimal_point).value_or(0.0);
    // Compares the unrounded number: "12.0" shows 12, but "12.4" doesn't.
    return std::abs(typed - static_cast<double>(value)) < 1e-6;
}

}  // namespace vantrel::ui::export_
