#pragma once
// The rating and flag of an edit's JSON text, read and set apart from the rest of it: an edit
// this build can't read (a newer version's, or one that a rule tighter than the one it was
// written under refuses) keeps every other byte of its text.
#include "records/edit/edit.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_core::edit {

struct TextMarks {
    std::uint8_t rating = 0;
    PhotoFlag flag = PhotoFlag::None;
    bool operator==(const TextMarks&) const = default;
};

// The marks of a JSON object's "rating" (an integer up to 255) and "flag" ("none", "pick" or
// "reject"); a key that is missing or holds anything else counts as the default edit's value.
// Nothing when the text is not one JSON object, or holds either key twice.
std::optional<TextMarks> read_text_marks(std::string_view text);

// The text with the marks given in place of its own (a missing key is added at the start of
// the object), every other byte as it was. Nothing when `read_text_marks` gives nothing.
std::optional<std::string> set_text_marks(std::string_view text, std::optional<std::uint8_t> rating,
                                          std::optional<PhotoFlag> flag);

}  // namespace vantrel_core::edit
