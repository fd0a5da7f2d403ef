#pragma once
// The licences window's rows: the program's own licence, then those of everything it is built
// with, from the licence list compiled into the program.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::editor::about {

struct LicenceRow {
    std::string title;
    std::string used_by;
    std::string text;
    bool operator==(const LicenceRow&) const = default;
};

// The own licence first, then one row per element of the document's "licenses" array; a key
// that is missing or not a string gives an empty text, and "<version>" becomes `version`.
// The error is the parser's text.
std::expected<std::vector<LicenceRow>, std::string> licence_rows(std::string_view document, std::string_view own_text,
                                                                  std::string_view version);

}  // namespace vantrel::editor::about
