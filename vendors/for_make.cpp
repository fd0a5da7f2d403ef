/*
 * Turns a make into a lower-case vendor key, ignoring surrounding white space and letter case; a
 * make that doesn't match the single known name gives no value.
 */
#include "vendors/for_make.hpp"

#include "base/unicode.hpp"

namespace vantrel_vendors {

std::optional<std::string> for_make(std::string_view make) {
    constexpr std::string_view fujifilm = "fujifilm";
    const std::string_view trimmed = base::trim_white_space(make);
    // Equal lengths keep the index below within both strings.
    if (trimmed.size() != fujifilm.size()) return std::nullopt;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != fujifilm[i]) return std::nullopt;
    }
    return std::string(fujifilm);
}

}  // namespace vantrel_vendors
