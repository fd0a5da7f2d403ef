/*
 * Turns a recipe into display lines in a fixed order, leaving out each setting that sits at its
 * neutral value. The film line is unconditional, so the list is never empty. Number formatting and
 * strength wording are left to two local helpers, which rely on the caller having tested for
 * neutral first.
 */
#include "vendors/fujifilm/summary.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace vantrel_vendors::fujifilm {
namespace {

// Shortest decimal text without an exponent; "+" before a positive value.
std::string signed_number(float value) {
    if (std::isnan(value)) return fmt::format("{}", value);
    char buffer[64];
    // 1.5 gives "+1.5" and -2 gives "-2"; 64 characters hold any float in fixed form, so the error
    // code isn't checked.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    return value > 0.0f ? "+" + text : text;
}

// Off would also read as "Weak", so callers must rule it out first.
std::string_view strength_word(Strength s) { return s == Strength::strong ? "Strong" : "Weak"; }

}  // namespace

std::vector<std::string> recipe_summary(const Recipe& r) {
    std::vector<std::string> lines;
    lines.emplace_back(film_name(r.film));
    if (r.color != 0) lines.push_back("Color " + signed_number(static_cast<float>(r.color)));
    if (r.highlight != 0.0f) lines.push_back("Highlight " + signed_number(r.highlight));
    if (r.shadow != 0.0f) lines.push_back("Shadow " + signed_number(r.shadow));
    if (r.color_chrome != Strength::off) lines.push_back(fmt::format("Color Chrome {}", strength_word(r.color_chrome)));
    if (r.fx_blue != Strength::off) lines.push_back(fmt::format("FX Blue {}", strength_word(r.fx_blue)));
    if (r.grain != Strength::off)
        lines.push_back(fmt::format("Grain {} {}", strength_word(r.grain), r.grain_large ? "Large" : "Small"));
    if (r.clarity != 0) lines.push_back("Clarity " + signed_number(static_cast<float>(r.clarity)));
    // Either shift brings out both: red 2 with blue 0 gives "WB R+2 B0".
    if (r.wb_red != 0 || r.wb_blue != 0)
        lines.push_back(fmt::format("WB R{} B{}", signed_number(static_cast<float>(r.wb_red)),
                                    signed_number(static_cast<float>(r.wb_blue))));
    if (r.dynamic_range > 100) lines.push_back(fmt::format("DR{}", r.dynamic_range));
    return lines;
}

}  // namespace vantrel_vendors::fujifilm
