#pragma once
// Value parsers of the options of `apply` that are the program's own rather than the parser's.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "cli/cli.hpp"

namespace tavik {

inline constexpr std::string_view invalid_utf8_message = "invalid UTF-8 was detected";

// WIDTHxHEIGHT with "x", "X" or "×" as separator; on failure the message for the user.
std::expected<Size, std::string> parse_size(std::string_view argument);
// One side of a size: a non-zero unsigned 32-bit decimal, white space around it allowed.
std::expected<std::uint32_t, std::string> parse_dimension(std::string_view side);
// A signed decimal integer within [min, max].
std::expected<std::int64_t, std::string> parse_integer(std::string_view argument, std::int64_t min,
                                                       std::int64_t max);

}  // namespace tavik
