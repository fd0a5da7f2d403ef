#pragma once
// UTF-8 helpers: validity, lossy decoding, white-space trimming by the Unicode White_Space property.
#include <string>
#include <string_view>

namespace base {

bool is_white_space(char32_t c);
bool is_valid_utf8(std::string_view text);
// Invalid byte sequences become U+FFFD, one per maximal invalid subpart.
std::string lossy_utf8(std::string_view bytes);
// Removes leading and trailing White_Space characters; the text must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);
// The text for an error message to quote: whole when it has at most `max_characters`
// characters, else its first ones and "…"; invalid sequences become U+FFFD.
std::string excerpt(std::string_view text, std::size_t max_characters);

}  // namespace base
