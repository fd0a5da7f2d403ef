/*
 * Walks two names side by side, taking a whole digit run from each when both have one at the
 * current point, and otherwise one lowered UTF-8 character from each. The first difference
 * decides, and the indices move on only after a tie.
 */
#include "app/library/read/natural_cmp.hpp"

#include "app/text/unicode_text.hpp"

#include <string>

namespace vantrel::library {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The UTF-8 length of the character starting at `i` (1 for a stray byte).
std::size_t char_length(std::string_view s, std::size_t i) {
    // The lead byte announces the length; a sequence cut short or with a wrong continuation byte
    // counts as 1, so the walk still advances and stays inside the string.
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// One character lowered: ASCII and the Latin-1 capitals directly, the rest by the Unicode mapping.
std::string lowered(std::string_view ch) {
    if (ch.size() == 1) {
        char c = ch[0];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return std::string(1, c);
    }
    if (ch.size() == 2) {
        const unsigned cp = ((static_cast<unsigned char>(ch[0]) & 0x1F) << 6) | (static_cast<unsigned char>(ch[1]) & 0x3F);
        // 0xD7 is the multiplication sign, which has no lower case. É (0xC9) becomes 0xE9, written
        // as the bytes C3 A9.
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
            const unsigned low = cp + 0x20;
            return {static_cast<char>(0xC0 | (low >> 6)), static_cast<char>(0x80 | (low & 0x3F))};
        }
        if (cp < 0x100) return std::string(ch);
    }
    return text::to_lower(ch);
}

}  // namespace

std::strong_ordering natural_cmp(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && is_digit(a[ie])) ++ie;
            while (je < b.size() && is_digit(b[je])) ++je;
            std::size_t ia = i, jb = j;
            while (ia < ie && a[ia] == '0') ++ia;
            while (jb < je && b[jb] == '0') ++jb;
            const std::size_t la = ie - ia, lb = je - jb;
            // With zeros skipped, the longer run is the larger number, so no run is converted and
            // none can overflow: "10" against "9" compares lengths 2 and 1.
            if (la != lb) return la <=> lb;
            if (const auto c = a.substr(ia, la).compare(b.substr(jb, lb)); c != 0) return c <=> 0;
            const std::size_t za = ia - i, zb = jb - j;
            // Differing zeros decide at once, before the rest of the names is looked at: "a01b"
            // goes after "a1c".
            if (za != zb) return za <=> zb;
            i = ie;
            j = je;
            continue;
        }
        const std::size_t na = char_length(a, i), nb = char_length(b, j);
        const std::string ca = lowered(a.substr(i, na)), cb = lowered(b.substr(j, nb));
        // UTF-8 byte order is code point order.
        if (const auto c = ca.compare(cb); c != 0) return c <=> 0;
        i += na;
        j += nb;
    }
    // At least one name is used up here. Equal means equal after lowering, so "A.jpg" and "a.jpg"
    // tie.
    return (a.size() - i == 0 ? 0 : 1) <=> (b.size() - j == 0 ? 0 : 1);
}

}  // namespace vantrel::library
