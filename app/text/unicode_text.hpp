#pragma once
// Unicode rules on UTF-8 text: full lower-case mapping and counting grapheme clusters.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::text {

// The full Unicode lower-case mapping (language-independent). Invalid UTF-8 sequences
// become U+FFFD first.
std::string to_lower(std::string_view text);

// The full Unicode upper-case mapping (language-independent).
std::string to_upper(std::string_view text);

// The number of extended grapheme clusters in the text.
std::size_t grapheme_count(std::string_view text);

}  // namespace vantrel::text
