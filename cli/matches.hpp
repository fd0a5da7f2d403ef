/*
 * Turns the raw strings of parsed options into typed values. Matches::get() finds the argument by
 * identifier, compares its declared kind with the one kind_of() gives for the requested type, then
 * picks the text and hands it to convert(). Two exceptions keep the causes apart: InternalError
 * for a caller that disagrees with the declaration, ConversionFailure for a value that is missing
 * or invalid.
 */
#pragma once
// The parser's matches of one subcommand, taken out by identifier and declared value type.
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/unicode.hpp"
#include "cli/command.hpp"
#include "cli/internal_error.hpp"
#include "cli/values.hpp"

namespace tavik {

// A failure of the conversion from the parser's matches, reported like a parse error.
struct ConversionFailure {
    std::string message;
};

// Each kind belongs to exactly one C++ type; quality and long_edge are told apart only by the
// width of their integers. A new kind therefore needs a type of its own and a branch here.
template <class T>
constexpr ValueKind kind_of() {
    if constexpr (std::is_same_v<T, std::filesystem::path>) return ValueKind::path;
    else if constexpr (std::is_same_v<T, std::string>) return ValueKind::text;
    else if constexpr (std::is_same_v<T, bool>) return ValueKind::flag;
    else if constexpr (std::is_same_v<T, RawEngine>) return ValueKind::raw_engine;
    else if constexpr (std::is_same_v<T, Space>) return ValueKind::space;
    else if constexpr (std::is_same_v<T, Sharpen>) return ValueKind::sharpen;
    else if constexpr (std::is_same_v<T, Metadata>) return ValueKind::metadata;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return ValueKind::quality;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return ValueKind::long_edge;
    else {
        // Any type without a branch above stops the compilation instead of passing as a size.
        static_assert(std::is_same_v<T, Size>);
        return ValueKind::size;
    }
}

template <class T>
std::optional<T> convert(const std::string& text) {
    // An empty path counts as invalid, so get() throws for it instead of reporting the argument as
    // absent.
    if constexpr (std::is_same_v<T, std::filesystem::path>) return text.empty() ? std::nullopt : std::optional(T(text));
    else if constexpr (std::is_same_v<T, std::string>) return base::is_valid_utf8(text) ? std::optional(text) : std::nullopt;
    else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint32_t>) {
        // The limit comes from the target type, so the cast below cannot truncate: for
        // std::uint8_t "255" passes and "256" gives nothing.
        auto value = parse_integer(text, 0, std::numeric_limits<T>::max());
        return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
    } else if constexpr (std::is_same_v<T, Size>) {
        auto value = parse_size(text);
        return value ? std::optional(*value) : std::nullopt;
    } else {
        return choice_named<T>(text);
    }
}

// Asking for a type other than the declared one is a broken invariant (InternalError); a
// missing value that the declaration promises is a ConversionFailure.
class Matches {
public:
    // Keeps a reference, so the vector must outlive this object.
    explicit Matches(const std::vector<Argument>& arguments) : arguments_(arguments) {}

    template <class T>
    std::optional<T> get(std::string_view id) const {
        const Argument& argument = find(id);
        if (argument.kind != kind_of<T>())
            throw InternalError(fmt::format("Mismatch between definition and access of `{}`. Could not downcast to {}, "
                                            "need to downcast to {}",
                                            id, kind_name(kind_of<T>()), kind_name(argument.kind)));
        const CLI::Option& option = *argument.option;
        if constexpr (std::is_same_v<T, bool>) {
            // An absent flag is false and not nullopt, so required<bool>() does not fail for a
            // flag that was left out.
            return option.count() > 0;
        } else {
            std::string text;
            // The last value given wins over earlier ones, and a given value wins over the
            // default. The default goes through convert() as well, so a malformed one fails like
            // user input.
            if (!option.results().empty()) text = option.results().back();
            else if (!option.get_default_str().empty()) text = option.get_default_str();
            else return std::nullopt;
            auto value = convert<T>(text);
            if (!value)
                throw ConversionFailure{fmt::format("{}: invalid value {}", option.get_name(), base::lossy_utf8(text))};
            return value;
        }
    }

    template <class T>
    T required(std::string_view id) const {
        auto value = get<T>(id);
        if (!value) throw ConversionFailure{fmt::format("the following required argument was not provided: {}", id)};
        return std::move(*value);
    }

private:
    const Argument& find(std::string_view id) const {
        for (const Argument& argument : arguments_)
            if (argument.id == id) return argument;
        throw InternalError(fmt::format("Mismatch between definition and access of `{}`. No such argument", id));
    }

    const std::vector<Argument>& arguments_;
};

}  // namespace tavik
