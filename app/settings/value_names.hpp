/*
 * Ties each enumeration to a table of strings and converts both ways by position: an enumerator's
 * number is the index of its string. This holds only while enumerators count up from 0 without
 * gaps, in the order of the table.
 */
#pragma once
// The JSON strings of the settings' enumerations, in enumeration order. Written and read
// exactly as listed: no case folding, no trimming.
#include "app/settings/export_options_names.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel::settings {

// Left undefined, so using an enumeration without a table fails to compile.
template <class E>
struct ValueNames;

#define VANTREL_VALUE_NAMES(E, ...)                                                   \
    template <>                                                                       \
    struct ValueNames<E> {                                                            \
        static constexpr std::string_view names[] = {__VA_ARGS__};                    \
    };

VANTREL_VALUE_NAMES(ExportFormat, "jpeg", "png", "tiff")
VANTREL_VALUE_NAMES(OutputSpace, "srgb", "display-p3")
VANTREL_VALUE_NAMES(ExportSharpening, "off", "low", "standard", "high")
VANTREL_VALUE_NAMES(MetadataScope, "all", "copyright", "none")
VANTREL_VALUE_NAMES(WatermarkKind, "none", "text", "graphic")
VANTREL_VALUE_NAMES(WatermarkColor, "white", "black")
VANTREL_VALUE_NAMES(WatermarkAnchor, "top-left", "top", "top-right", "left", "center", "right",
                    "bottom-left", "bottom", "bottom-right")

template <class E>
constexpr std::span<const std::string_view> value_names() {
    return ValueNames<E>::names;
}

// The value must be a listed enumerator, as the index isn't checked. CopyGroup::ColorShift is 4
// and gives "color-shift".
template <class E>
constexpr std::string_view value_name(E value) {
    return ValueNames<E>::names[static_cast<std::size_t>(value)];
}

// The inverse of value_name; text that matches no entry, the empty string included, gives nullopt.
template <class E>
constexpr std::optional<E> parse_value(std::string_view text) {
    const auto names = value_names<E>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace vantrel::settings
