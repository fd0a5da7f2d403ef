#include "app/text/unicode_text.hpp"

#include "base/unicode.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace vantrel::text {
namespace {

icu::UnicodeString from_utf8(std::string_view text) {
    if (!base::is_valid_utf8(text)) {
        const std::string repaired = base::lossy_utf8(text);
        return icu::UnicodeString::fromUTF8(icu::StringPiece(repaired.data(), static_cast<int32_t>(repaired.size())));
    }
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string to_lower(std::string_view text) {
    icu::UnicodeString s = from_utf8(text);
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string to_upper(std::string_view text) {
    icu::UnicodeString s = from_utf8(text);
    s.toUpper(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::size_t grapheme_count(std::string_view text) {
    const icu::UnicodeString s = from_utf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) return static_cast<std::size_t>(s.countChar32());
    it->setText(s);
    std::size_t count = 0;
    for (int32_t pos = it->next(); pos != icu::BreakIterator::DONE; pos = it->next()) ++count;
    return count;
}

}  // namespace vantrel::text
