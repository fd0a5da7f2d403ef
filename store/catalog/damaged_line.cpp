/*
 * Reads what it can out of a damaged journal line by searching for known beginnings and keys,
 * without parsing the JSON. read_damaged_line tells a line of marks from a single record and
 * collects the photo names that pass shown_name. DamagedHeld::add then sums such lines into
 * running totals beside a capped list of names.
 */
#include "store/catalog/damaged_line.hpp"

#include "base/unicode.hpp"

namespace vantrel_store::catalog {
namespace {

constexpr std::size_t longest_name = 255;
constexpr std::string_view marks_head = "{\"marks\":[";
constexpr std::string_view record_head = "{\"fingerprint\":";
constexpr std::string_view name_key = "\"file_name\":\"";

// The string starting at `at` (its opening quote), without escapes: none where it isn't one.
std::optional<std::string_view> plain_string(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    const auto end = text.find('"', at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return text.substr(at + 1, end - at - 1);
}

// A photo of a line of marks starts at `at`: ["fingerprint","file_name",…
std::optional<std::string> name_of_photo(std::string_view json, std::size_t at) {
    const auto fingerprint = plain_string(json, at);
    if (!fingerprint) return std::nullopt;
    // Past the text and its two quotes: for "ab" at 0 the comma is expected at 4.
    const auto comma = at + fingerprint->size() + 2;
    if (comma >= json.size() || json[comma] != ',') return std::nullopt;
    const auto name = plain_string(json, comma + 1);
    if (!name) return std::nullopt;
    return shown_name(*name);
}

DamagedLine marks_line(std::string_view json) {
    DamagedLine line{DamagedLine::Kind::marks, 0, false, {}};
    // A quote inside a string is always escaped: `],["` is found only between two photos.
    constexpr std::string_view first = "[\"", next = "],[\"";
    std::size_t at = marks_head.size();
    if (json.substr(at).starts_with(first)) {
        for (;;) {
            ++line.photos;
            if (auto name = name_of_photo(json, at + 1)) line.names.push_back(std::move(*name));
            const auto found = json.find(next, at + 1);
            if (found == std::string_view::npos) break;
            // Back to the next photo's opening bracket, the third of the four characters matched,
            // since the name is read from at + 1, its quote.
            at = found + next.size() - 2;
        }
    }
    // A whole list closes its last photo, itself and the object; an empty one ends with []}.
    line.cut_short = !json.ends_with("]]}") && !json.ends_with("[]}");
    return line;
}

}  // namespace

// Escapes aren't decoded, so a backslash refuses the name. That also catches a name plain_string
// ended at an escaped quote.
std::optional<std::string> shown_name(std::string_view name) {
    if (name.empty() || name.size() > longest_name) return std::nullopt;
    // Damaged bytes are no part of a name to show.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return std::nullopt;
    if (!base::is_valid_utf8(name)) return std::nullopt;
    return std::string(name);
}

DamagedLine read_damaged_line(std::string_view line) {
    auto json = line;
    if (const auto brace = line.find('{'); brace != std::string_view::npos && brace <= 9) json = line.substr(brace);
    if (json.starts_with(marks_head)) return marks_line(json);
    DamagedLine out;
    const auto key = json.find(name_key);
    // The name key alone is enough: a record with a damaged beginning still counts as one photo.
    if (json.starts_with(record_head) || key != std::string_view::npos) {
        out.kind = DamagedLine::Kind::record;
        out.photos = 1;
    }
    if (key == std::string_view::npos) return out;
    if (auto name = plain_string(json, key + name_key.size() - 1); name)
        if (auto shown = shown_name(*name)) out.names.push_back(std::move(*shown));
    return out;
}

void DamagedHeld::add(DamagedLine line, std::vector<std::string>& names, std::size_t names_kept) {
    if (line.kind == DamagedLine::Kind::marks) {
        ++marks_lines;
        marks_photos += line.photos;
        marks_cut_short = marks_cut_short || line.cut_short;
    } else if (line.kind == DamagedLine::Kind::unknown) {
        ++unknown_lines;
    }
    // Counts names past the cap too: with names_kept 3 and 2 held, a line of 4 adds 4 here but
    // stores 1.
    named += line.names.size();
    for (auto& name : line.names) {
        if (names.size() >= names_kept) break;
        names.push_back(std::move(name));
    }
}

}  // namespace vantrel_store::catalog
