#include "app/ui/export/size_lock.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel::ui::export_ {

int derived_side(double value) {
    const auto single = static_cast<float>(std::round(value));
    if (std::isnan(single) || single < 1.0f) return 1;
    constexpr double top = std::numeric_limits<int>::max();
    if (static_cast<double>(single) >= top) return std::numeric_limits<int>::max();
    return static_cast<int>(single);
}

double usable_aspect(double aspect) { return std::isfinite(aspect) && aspect > 0.0 ? aspect : 1.0; }

SizeFields toggle_lock(SizeFields fields, double aspect) {
    fields.keep = !fields.keep;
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

std::optional<int> typed_size(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || !(value >= 1.0)) return std::nullopt;
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace vantrel::ui::export_
