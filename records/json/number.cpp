/*
 * Parses JSON number literals and converts them to the widths callers ask for. parse_number checks
 * the grammar by hand, then stores an integer when it fits 64 bits and otherwise a double and a
 * float, each rounded from the digits. The conversions go by that kind, so the integer ones give
 * nothing for a Float even when its value is whole.
 */
#include "records/json/number.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vantrel_core::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal power of the first significant digit of a valid literal (0 for zero).
long long first_digit_power(std::string_view literal) {
    std::size_t p = literal[0] == '-' ? 1 : 0;
    long long int_digits = 0;
    long long leading_fraction_zeros = 0;
    bool seen_nonzero = false;
    long long power = 0;
    for (; p < literal.size() && is_digit(literal[p]); ++p) {
        // Leading zeros aren't counted, though zeros after the first other digit are: 250 counts 3
        // digits and gives power 2.
        if (literal[p] != '0' || seen_nonzero) {
            if (!seen_nonzero) seen_nonzero = true;
            ++int_digits;
        }
    }
    if (seen_nonzero) {
        power = int_digits - 1;
    } else if (p < literal.size() && literal[p] == '.') {
        ++p;
        for (; p < literal.size() && is_digit(literal[p]); ++p) {
            if (literal[p] != '0') {
                seen_nonzero = true;
                break;
            }
            ++leading_fraction_zeros;
        }
        // 0.004 has two zeros after the point, so its first digit is at power -3.
        power = -(leading_fraction_zeros + 1);
    }
    if (!seen_nonzero) return 0;
    const std::size_t e = literal.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view exp = literal.substr(e + 1);
        bool negative = false;
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
            negative = exp[0] == '-';
            exp.remove_prefix(1);
        }
        long long value = 0;
        for (char c : exp) {
            value = value * 10 + (c - '0');
            if (value > 1'000'000'000) break;  // far beyond any float range either way
        }
        power += negative ? -value : value;
    }
    return power;
}

template <class F>
F parse_float(std::string_view literal) {
    F value{};
    const auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    (void)ptr;
    // from_chars reports overflow and underflow with the same code and leaves value unchanged, so
    // the size of the literal decides: 1e400 has power 400 and becomes infinity, 1e-400 has power
    // -400 and becomes zero. The sign is kept in both cases.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = literal[0] == '-';
        if (first_digit_power(literal) > 0)
            return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return negative ? F(-0.0) : F(0.0);
    }
    return value;
}

}  // namespace

float Number::to_f32() const {
    switch (kind) {
    case Kind::Unsigned: return static_cast<float>(u);
    case Kind::Negative: return static_cast<float>(i);
    case Kind::Float: break;
    }
    // The float rounded from the digits comes first, then the literal itself; only a Number
    // without either is narrowed from its double.
    if (has_f32) return f32;
    if (!text.empty()) return parse_float<float>(text);
    if (!std::isfinite(f)) return static_cast<float>(f);
    // Doubles from the last half step below 2^128 on round to infinity.
    if (std::fabs(f) >= 0x1.ffffffp+127) return f < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(f);
}

double Number::to_f64() const {
    switch (kind) {
    case Kind::Unsigned: return static_cast<double>(u);
    case Kind::Negative: return static_cast<double>(i);
    case Kind::Float: return f;
    }
    return f;
}

std::optional<std::uint64_t> Number::to_u64() const {
    if (kind == Kind::Unsigned) return u;
    return std::nullopt;
}

std::optional<std::int64_t> Number::to_i64() const {
    if (kind == Kind::Negative) return i;
    // Above the signed maximum the cast would change the value, so nothing is returned.
    if (kind == Kind::Unsigned && u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(u);
    return std::nullopt;
}

// Only the kind and its value count: text and f32 are ignored, and 2 and 2.0 differ.
bool Number::operator==(const Number& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Unsigned: return u == other.u;
    case Kind::Negative: return i == other.i;
    case Kind::Float: return f == other.f;
    }
    return false;
}

std::optional<Number> parse_number(std::string_view literal) {
    std::size_t p = 0;
    const std::size_t n = literal.size();
    const bool negative = p < n && literal[p] == '-';
    if (negative) ++p;
    if (p >= n || !is_digit(literal[p])) return std::nullopt;
    const std::size_t int_start = p;
    // A leading 0 ends the integer part, so 012 stops at the 1 and is refused by the check that p
    // reached the end.
    if (literal[p] == '0') {
        ++p;
    } else {
        while (p < n && is_digit(literal[p])) ++p;
    }
    const std::size_t int_end = p;
    bool is_float = false;
    if (p < n && literal[p] == '.') {
        ++p;
        if (p >= n || !is_digit(literal[p])) return std::nullopt;
        while (p < n && is_digit(literal[p])) ++p;
        is_float = true;
    }
    if (p < n && (literal[p] == 'e' || literal[p] == 'E')) {
        ++p;
        if (p < n && (literal[p] == '+' || literal[p] == '-')) ++p;
        if (p >= n || !is_digit(literal[p])) return std::nullopt;
        while (p < n && is_digit(literal[p])) ++p;
        is_float = true;
    }
    if (p != n) return std::nullopt;

    Number out;
    // This is a view, so it is usable only while the caller's buffer lives.
    out.text = literal;
    if (!is_float) {
        std::uint64_t magnitude = 0;
        const auto [ptr, ec] = std::from_chars(literal.data() + int_start, literal.data() + int_end, magnitude);
        (void)ptr;
        if (ec == std::errc{}) {
            if (!negative) {
                out.kind = Number::Kind::Unsigned;
                out.u = magnitude;
                return out;
            }
            constexpr std::uint64_t limit = std::uint64_t{1} << 63;
            if (magnitude <= limit) {
                out.kind = Number::Kind::Negative;
                // The magnitude 2^63 has no positive int64_t to negate, so the minimum is given
                // directly.
                out.i = magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
                if (magnitude == 0) {
                    // "-0" is the integer zero.
                    out.kind = Number::Kind::Unsigned;
                    out.u = 0;
                }
                return out;
            }
        }
    }
    // Fractions, exponents and integers that don't fit arrive here: 18446744073709551616, which is
    // 2^64, becomes a double.
    out.kind = Number::Kind::Float;
    out.f = parse_float<double>(literal);
    out.f32 = parse_float<float>(literal);
    out.has_f32 = true;
    return out;
}

}  // namespace vantrel_core::json
