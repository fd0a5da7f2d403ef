/*
 * Turns Exif fields into text in two ways: display_fields makes the text of one field for showing,
 * and ascii_texts gathers texts by tag number for copying. Both pass ASCII values through
 * ascii_display, so components are trimmed and joined alike. Only the display path then rewrites a
 * date or capitalizes the first letter.
 */
#include "io/metadata/fields.hpp"

#include "io/exif/display.hpp"
#include "io/metadata/ascii.hpp"

#include <array>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace vantrel_io::metadata {
namespace {

std::string ascii_display(const exif::Ascii& value) {
    std::string out;
    for (const std::string& component : value.elements) {
        std::string text = ascii_text(component);
        // Skipped before the separator is added, so blank components leave no stray ", ".
        if (text.empty()) continue;
        if (!out.empty()) out += ", ";
        out += text;
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Changes only the date's colons: "2024:05:17 10:20:30" becomes "2024-05-17 10:20:30", and
// whatever follows the day is kept. The length test comes first because it makes the fixed indexes
// valid; only the year is checked for digits.
std::optional<std::string> reformat_date(const std::string& t) {
    if (t.size() < 19 || t[4] != ':' || t[7] != ':' || t[10] != ' ') return std::nullopt;
    if (!is_digit(t[0]) || !is_digit(t[1]) || !is_digit(t[2]) || !is_digit(t[3])) return std::nullopt;
    return t.substr(0, 4) + "-" + t.substr(5, 2) + "-" + t.substr(8);
}

}  // namespace

std::string capitalize_first(std::string text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    UChar32 first = 0, second = 0;
    U8_NEXT(s, i, length, first);
    const std::int32_t first_end = i;
    // A negative code point means invalid UTF-8. Text of a single character ends here too, as does
    // empty text, for which U8_NEXT has read the string's terminating NUL.
    if (first < 0 || i >= length) return text;
    U8_NEXT(s, i, length, second);
    if (second < 0) return text;
    if (!u_hasBinaryProperty(first, UCHAR_LOWERCASE) || !u_hasBinaryProperty(second, UCHAR_ALPHABETIC)) return text;

    // ICU's string mapping is used because one character can become several; it takes UTF-16,
    // where a character needs up to two units.
    std::array<UChar, 2> source{};
    std::int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source.data(), source_length, 2, first, error);
    if (error) return text;
    std::array<UChar, 16> upper{};
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale is ICU's root, so the result doesn't vary with the system's language.
    const std::int32_t upper_length = u_strToUpper(upper.data(), upper.size(), source.data(), source_length, "", &status);
    if (U_FAILURE(status) || upper_length > static_cast<std::int32_t>(upper.size())) return text;
    std::array<char, 64> utf8{};
    std::int32_t utf8_length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), utf8.size(), &utf8_length, upper.data(), upper_length, &status);
    if (U_FAILURE(status)) return text;
    // first_end is the byte length of the old first character, which may differ from that of its
    // replacement.
    return std::string(utf8.data(), static_cast<std::size_t>(utf8_length)) + text.substr(static_cast<std::size_t>(first_end));
}

std::string display_fields(const exif::Field& field, const exif::ExifData& data) {
    std::string text;
    if (const auto* ascii = std::get_if<exif::Ascii>(&field.value)) text = ascii_display(*ascii);
    else text = exif::display_value(field, data);
    // Tried on every field's text, whatever its tag; a date starts with a digit, so it needs no
    // capital.
    if (auto date = reformat_date(text)) return *date;
    return capitalize_first(std::move(text));
}

std::vector<std::pair<std::uint16_t, std::string>> ascii_texts(const exif::ExifData& data,
                                                               std::span<const AsciiEntry> entries) {
    std::vector<std::pair<std::uint16_t, std::string>> out;
    for (const AsciiEntry& entry : entries) {
        const exif::Tag tag{entry.context, entry.source};
        for (const exif::Field& field : data.fields()) {
            if (field.tag != tag) continue;
            if (const auto* ascii = std::get_if<exif::Ascii>(&field.value)) {
                std::string text = ascii_display(*ascii);
                if (!text.empty()) out.emplace_back(entry.output, std::move(text));
            }
            // Only the first field with the tag counts: if it isn't ASCII or its text is empty,
            // the entry yields nothing.
            break;
        }
    }
    return out;
}

std::span<const AsciiEntry> export_ascii_entries() {
    static constexpr std::array<AsciiEntry, 6> entries = {
        AsciiEntry{271, 271, exif::Context::tiff}, AsciiEntry{272, 272, exif::Context::tiff},
        AsciiEntry{306, 306, exif::Context::tiff}, AsciiEntry{305, 305, exif::Context::tiff},
        AsciiEntry{315, 315, exif::Context::tiff}, AsciiEntry{33432, 33432, exif::Context::tiff},
    };
    return entries;
}

}  // namespace vantrel_io::metadata
