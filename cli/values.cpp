/*
 * Parses option values strictly: the whole text must fit, and a failure comes back as a message
 * instead of an exception. parse_size() splits at the first separator and gives each half to
 * parse_dimension(); parse_integer() takes signed numbers and the caller's range. Both number
 * parsers check for digits first, so std::from_chars can then fail only by overflow.
 */
#include "cli/values.hpp"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include "base/unicode.hpp"

namespace tavik {
namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::expected<Size, std::string> parse_size(std::string_view argument) {
    if (!base::is_valid_utf8(argument)) return std::unexpected(std::string(invalid_utf8_message));
    // In valid UTF-8 neither "x" nor the lead byte of "×" can sit inside another character,
    // so a byte search finds the first separator character.
    const std::size_t found = std::min({argument.find('x'), argument.find('X'), argument.find("\u00d7")});
    // npos is the largest std::size_t, so the minimum is npos only when none of the three
    // separators occurs.
    if (found == std::string_view::npos) return std::unexpected(std::string("expected WIDTHxHEIGHT, e.g. 1080x1350"));
    // In UTF-8 "×" takes two bytes, the letters one. "10x20x30" splits into "10" and "20x30", and
    // the second half is then refused.
    const std::size_t separator_length = argument[found] == 'x' || argument[found] == 'X' ? 1 : 2;
    auto width = parse_dimension(argument.substr(0, found));
    if (!width) return std::unexpected(std::move(width.error()));
    auto height = parse_dimension(argument.substr(found + separator_length));
    if (!height) return std::unexpected(std::move(height.error()));
    return Size{*width, *height};
}

std::expected<std::uint32_t, std::string> parse_dimension(std::string_view side) {
    const auto bad = [&] { return std::unexpected(fmt::format("not a size: {}", side)); };
    if (!base::is_valid_utf8(side)) return bad();
    // Trimming comes before the sign, so " +1080 " is accepted but "+ 1080" is not.
    std::string_view digits = base::trim_white_space(side);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (!all_digits(digits)) return bad();
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Overflow is refused, not clamped: 4294967295 passes and 4294967296 fails.
    if (error != std::errc{} || end != digits.data() + digits.size() || value == 0) return bad();
    return value;
}

std::expected<std::int64_t, std::string> parse_integer(std::string_view argument, std::int64_t min,
                                                       std::int64_t max) {
    if (!base::is_valid_utf8(argument)) return std::unexpected(std::string(invalid_utf8_message));
    std::string_view digits = argument;
    bool negative = false;
    if (digits.starts_with('+') || digits.starts_with('-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A lone sign leaves no digits and fails here, as does a second sign in "+-5".
    if (!all_digits(digits)) return std::unexpected(fmt::format("{} is not an integer", argument));
    // Parse the magnitude unsigned so that the most negative value still fits.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const auto out_of_range = [&] {
        return std::unexpected(fmt::format("value {} not in range {} to {}", argument, min, max));
    };
    if (error != std::errc{} || end != digits.data() + digits.size()) return out_of_range();
    constexpr std::uint64_t max_positive = static_cast<std::uint64_t>(INT64_MAX);
    // Negative numbers reach one further: -9223372036854775808 has magnitude 2^63, while positives
    // end at 2^63 - 1.
    if (magnitude > max_positive + (negative ? 1 : 0)) return out_of_range();
    // Negating while unsigned wraps instead of overflowing: 0 - 5 becomes 2^64 - 5, which the cast
    // turns into -5.
    const std::int64_t value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < min || value > max) return out_of_range();
    return value;
}

}  // namespace tavik
