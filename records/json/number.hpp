#pragma once
// A JSON number as read: its kind (an integer literal that fits 64 bits, or anything else) and
// its value. Integer literals and fractions are told apart so that 2.0 never reads as an integer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel_core::json {

struct Number {
    enum class Kind : std::uint8_t {
        Unsigned,  // a non-negative integer literal that fits 64 bits
        Negative,  // a negative integer literal that fits 64 bits
        Float,     // a fraction, an exponent, or an integer beyond 64 bits
    };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    // The literal as written, when read from text (not kept in value trees).
    std::string_view text;
    // A fraction read from text, rounded straight from its digits to 32 bits, so that no
    // double rounding through 64 bits can happen.
    bool has_f32 = false;
    float f32 = 0;

    static Number from_unsigned(std::uint64_t v) { return {Kind::Unsigned, v, 0, 0, {}, false, 0}; }
    static Number from_signed(std::int64_t v) {
        return v >= 0 ? from_unsigned(static_cast<std::uint64_t>(v)) : Number{Kind::Negative, 0, v, 0, {}, false, 0};
    }
    static Number from_double(double v) { return {Kind::Float, 0, 0, v, {}, false, 0}; }

    // The nearest 32-bit float; beyond the 32-bit range an infinity.
    float to_f32() const;
    double to_f64() const;
    // The value when it is an integer literal within the range; nothing otherwise.
    std::optional<std::uint64_t> to_u64() const;
    std::optional<std::int64_t> to_i64() const;
    bool is_integer() const { return kind != Kind::Float; }

    bool operator==(const Number& other) const;
};

// Parses a literal that follows the JSON number grammar into a Number (text kept in the result).
// Returns nothing when the literal breaks the grammar.
std::optional<Number> parse_number(std::string_view literal);

}  // namespace vantrel_core::json
