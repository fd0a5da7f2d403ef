#pragma once
// The value parser of "--crash-test": exact, case-sensitive names with a suggestion for near misses.
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/args/args.hpp"

namespace vantrel::args {

// The possible values, in the order they are listed and tie-broken.
constexpr std::array<std::string_view, 3> crash_test_values{"panic", "error", "native"};

// The parser's message for a value that is not valid UTF-8 or names no crash test.
std::expected<CrashTest, std::string> parse_crash_test(std::string_view value);

// The Jaro similarity of two UTF-8 texts, compared by code point: 1 for equal texts, 0 for
// texts without a common character (and for two empty ones).
double jaro(std::string_view a, std::string_view b);

// The possible value most similar to `value` when its similarity exceeds 0.7; among equals the
// later one in the list.
std::optional<std::string_view> suggestion(std::string_view value);

}  // namespace vantrel::args
