/*
 * Works in two passes: text with any non-ASCII byte goes through ICU's transliterator, then a byte
 * scan removes zeros and replaces what is still outside ASCII. Plain ASCII skips ICU but not the
 * scan, since it may contain zero bytes.
 */
#include "io/export/tiff_text.hpp"

#include "base/unicode.hpp"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace vantrel_io::export_ {

std::string tiff_ascii(std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string out;
    if (plain) {
        out.assign(text);
    } else {
        const std::string valid = base::lossy_utf8(text);
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(valid);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> to_ascii(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        // If the transliterator can't be created, the text passes on unchanged and the scan below
        // still guarantees ASCII: "Zoë" then gives "Zo?".
        if (U_SUCCESS(status) && to_ascii) to_ascii->transliterate(u);
        u.toUTF8String(out);
    }
    std::string ascii;
    ascii.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            if (c != 0) ascii.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // One "?" per remaining non-ASCII character (a lead byte and its continuation bytes).
        ascii.push_back('?');
        ++i;
        while (i < out.size() && (static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) ++i;
    }
    return ascii;
}

}  // namespace vantrel_io::export_
