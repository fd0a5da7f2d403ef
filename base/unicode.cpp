/*
 * Decodes UTF-8 one character at a time and builds validation, repair, trimming and excerpts on
 * that. The decoder reports how many bytes to step over for bad input too, at least one, so the
 * loops that go on past bad bytes still reach the end. Trimming gives a view into the caller's
 * text, while repair and excerpts give strings of their own.
 */
#include "base/unicode.hpp"

#include <cstdint>
#include <cstring>
#include <optional>

namespace base {
namespace {

struct Decoded {
    char32_t code;
    std::size_t length;  // bytes consumed; for an invalid sequence, the maximal invalid subpart
    bool valid;
};

// Needs i below s.size(). The lead byte sets how many bytes follow, and each of those adds six
// bits: e2 82 ac starts with 2, becomes 0x82 and then 0x20ac, with length 3.
Decoded decode(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t need;
    char32_t code;
    std::uint8_t lo = 0x80, hi = 0xbf;
    // c0 and c1 are left out: they could only start overlong forms of ASCII.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        need = 1;
        code = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        need = 2;
        code = b0 & 0x0f;
        // A lower second byte would give a code under 0x800, which belongs in two bytes; after ed,
        // one above 9f would give a surrogate.
        if (b0 == 0xe0) lo = 0xa0;
        if (b0 == 0xed) hi = 0x9f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        need = 3;
        code = b0 & 0x07;
        // The same for four bytes: below 90 the code would fit in three, and after f4 anything
        // above 8f would pass U+10FFFF.
        if (b0 == 0xf0) lo = 0x90;
        if (b0 == 0xf4) hi = 0x8f;
    } else {
        return {0xfffd, 1, false};
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        // Text cut off inside a character: e2 82 at the end is one invalid sequence of length 2,
        // so it becomes one U+FFFD, not two.
        if (i + k >= s.size()) return {0xfffd, k, false};
        const std::uint8_t b = byte(i + k);
        // The byte that doesn't fit isn't consumed and is decoded afresh: e2 41 gives U+FFFD and
        // then "A".
        if (b < lo || b > hi) return {0xfffd, k, false};
        // Only the second byte of a sequence has a narrowed range.
        lo = 0x80;
        hi = 0xbf;
        code = (code << 6) | (b & 0x3f);
    }
    return {code, k, true};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

// Appends at most `max_characters` characters of the bytes, each invalid sequence as U+FFFD;
// gives the number of bytes taken.
std::size_t append_lossy(std::string& out, std::string_view bytes, std::size_t max_characters) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < bytes.size() && count < max_characters; ++count) {
        auto d = decode(bytes, i);
        if (d.valid)
            out.append(bytes.substr(i, d.length));
        else
            append_utf8(out, 0xfffd);
        i += d.length;
    }
    return i;
}

}  // namespace

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x20: case 0x85: case 0xa0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200a;
    }
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII, eight bytes a step: most texts checked are nearly all of it.
        std::uint64_t word;
        // Tests the top bit of all eight bytes at once, whatever the byte order; memcpy because
        // the position may be unaligned. The last few bytes go through decode.
        if (i + 8 <= text.size() && (std::memcpy(&word, text.data() + i, 8), (word & 0x8080808080808080u) == 0)) {
            i += 8;
            continue;
        }
        auto d = decode(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The limit never cuts anything, as each character takes at least one byte. The result can
    // outgrow the reserved room: a single bad byte becomes three.
    append_lossy(out, bytes, bytes.size());
    return out;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto d = decode(text, begin);
        if (!d.valid || !is_white_space(d.code)) break;
        begin += d.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last character.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xc0) == 0x80) --start;
        auto d = decode(text, start);
        // The length test catches stray continuation bytes: in 61 20 80 the step back lands on the
        // space, whose one byte ends before the end, so nothing is trimmed.
        if (!d.valid || start + d.length != end || !is_white_space(d.code)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string excerpt(std::string_view text, std::size_t max_characters) {
    std::string out;
    // Fewer bytes taken than given means the text was cut. The ellipsis comes on top of the limit:
    // "hello" at 3 gives "hel…", while "hey" stays whole.
    if (append_lossy(out, text, max_characters) < text.size()) out += "…";
    return out;
}

}  // namespace base
