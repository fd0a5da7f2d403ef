/*
 * Builds the rows of the licences window from a JSON document and the program's own licence text.
 * Only malformed JSON is an error: a well-formed document of another shape still gives the own
 * licence row. The own text is trimmed, while the listed texts are kept as they are except for the
 * version placeholder.
 */
#include "app/editor/about/licence_rows.hpp"

#include <nlohmann/json.hpp>

namespace vantrel::editor::about {
namespace {

std::string text_of(const nlohmann::json& element, const char* key) {
    const auto it = element.find(key);
    return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string with_version(std::string text, std::string_view version) {
    constexpr std::string_view placeholder = "<version>";
    // The search resumes after the inserted version, so a version that itself contained the
    // placeholder could not make the loop endless.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + version.size()))
        text.replace(at, placeholder.size(), version);
    return text;
}

std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    // A text of nothing but white space stops here, so the search for the last character below
    // always finds one.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

}  // namespace

std::expected<std::vector<LicenceRow>, std::string> licence_rows(std::string_view document, std::string_view own_text,
                                                                  std::string_view version) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(document);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
    std::vector<LicenceRow> rows{{"VANTReL License", "VANTReL", trimmed(own_text)}};
    if (!parsed.is_object()) return rows;
    const auto list = parsed.find("licenses");
    if (list == parsed.end() || !list->is_array()) return rows;
    for (const auto& element : *list) {
        if (!element.is_object()) {
            // An element that is no object still takes up an empty row, which keeps the rows in
            // step with the array.
            rows.push_back({});
            continue;
        }
        rows.push_back({text_of(element, "title"), text_of(element, "used_by"),
                        with_version(text_of(element, "text"), version)});
    }
    return rows;
}

}  // namespace vantrel::editor::about
