/*
 * Reads one JSON text in a single forward pass. `read` checks the UTF-8 first, then a `Reader`
 * walks the text with one shared cursor, `at_`, which its methods move past what they accept.
 * Members of the top level become `Value`s, while anything nested is checked and kept as a span.
 * The inner methods signal failure by their return value and leave the message in `error_`; `top`
 * turns it into a result carrying the cursor's position. The `raw` spans point into the caller's
 * text, which must outlive the `Top`.
 */
#include "store/catalog/flat_json.hpp"

#include "base/unicode.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace vantrel_store::catalog::flat_json {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead byte tells the length, and each later byte carries six bits. For 0x20AC the three-byte
// branch gives E2 82 AC. Surrogates aren't checked here: `string` refuses lone ones and joins
// pairs before calling.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Starts from wherever the cursor is and never rewinds it, so a `Reader` serves for one call.
    base::Result<Top> top() {
        Top top;
        skip_space();
        const char open = peek();
        if (open != '{' && open != '[') return fail("not an object or an array");
        top.array = open == '[';
        const char close = top.array ? ']' : '}';
        ++at_;
        skip_space();
        if (peek() == close) {
            ++at_;
        } else {
            for (;;) {
                Member member;
                if (!top.array) {
                    // Checked here because `string` steps over its first byte without looking at
                    // it.
                    if (peek() != '"') return fail("a key expected");
                    if (!string(&member.key)) return fail(error_);
                    skip_space();
                    if (peek() != ':') return fail("':' expected");
                    ++at_;
                    skip_space();
                }
                // The cursor still stands where the inner method gave up, so the offset added by
                // `fail` points there.
                if (!value(member.value)) return fail(error_);
                top.members.push_back(std::move(member));
                skip_space();
                if (peek() == ',') {
                    ++at_;
                    skip_space();
                    // Back to the start of the loop, where a key or value is required: a trailing
                    // comma as in `[1,]` is refused because `]` starts no value.
                    continue;
                }
                if (peek() != close) return fail(fmt::format("',' or '{}' expected", close));
                ++at_;
                break;
            }
        }
        skip_space();
        if (at_ != text_.size()) return fail("text after the value");
        return top;
    }

private:
    // Gives a zero byte at the end, which matches no JSON token, so callers can compare without a
    // bounds check. A real zero byte in the text looks the same and is refused likewise.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool at_end() const { return at_ >= text_.size(); }

    void skip_space() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++at_;
        }
    }

    base::Result<Top> fail(std::string what) const {
        return base::fail(fmt::format("{} at byte {}", what, at_));
    }
    // Returns false so that a caller can record the message and fail in one statement.
    bool error(std::string what) {
        error_ = std::move(what);
        return false;
    }

    // A string at `at_`, unescaped into `out` (or only checked when there is none).
    bool string(std::string* out) {
        ++at_;  // the opening quote
        const std::size_t begin = at_;
        if (out) {
            // No longer than its escaped text: one allocation, of about the string's own size.
            std::size_t end = begin;
            while (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
            // The scan steps two bytes over a backslash, so a text ending in one carries `end`
            // past the last byte; the minimum brings it back.
            out->reserve(std::min(end, text_.size()) - begin);
        }
        for (;;) {
            if (at_end()) return error("an unended string");
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            // Without the cast, bytes from 0x80 up would be negative where `char` is signed, and
            // would pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return error("a control character in a string");
            if (c != '\\') {
                // A run of plain bytes is appended at once.
                std::size_t run = at_ + 1;
                while (run < text_.size() && text_[run] != '"' && text_[run] != '\\' &&
                       static_cast<unsigned char>(text_[run]) >= 0x20)
                    ++run;
                // Multi-byte characters can be copied unexamined: `read` has validated them, and
                // none of their bytes can equal a quote or a backslash.
                if (out) out->append(text_.data() + at_, run - at_);
                at_ = run;
                continue;
            }
            ++at_;
            if (at_end()) return error("an unended escape");
            const char e = text_[at_++];
            char plain = 0;
            switch (e) {
                case '"': plain = '"'; break;
                case '\\': plain = '\\'; break;
                case '/': plain = '/'; break;
                case 'b': plain = '\b'; break;
                case 'f': plain = '\f'; break;
                case 'n': plain = '\n'; break;
                case 'r': plain = '\r'; break;
                case 't': plain = '\t'; break;
                case 'u': {
                    auto cp = code_unit();
                    if (!cp) return false;
                    if (*cp >= 0xDC00 && *cp <= 0xDFFF) return error("a lone low surrogate");
                    if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                        // `code_unit` has moved past the four digits, so the second escape must
                        // begin right at the cursor.
                        if (peek() != '\\' || at_ + 1 >= text_.size() || text_[at_ + 1] != 'u')
                            return error("a lone high surrogate");
                        at_ += 2;
                        auto low = code_unit();
                        if (!low) return false;
                        if (*low < 0xDC00 || *low > 0xDFFF) return error("a lone high surrogate");
                        // Each half gives ten bits. For D83D DE00 that is 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    if (out) append_utf8(*out, *cp);
                    // Continues the outer loop, past the `push_back` meant for one-character
                    // escapes.
                    continue;
                }
                default: return error("an invalid escape");
            }
            if (out) out->push_back(plain);
        }
    }

    std::optional<std::uint32_t> code_unit() {
        if (at_ + 4 > text_.size()) {
            error("a short \\u escape");
            return std::nullopt;
        }
        std::uint32_t cp = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hex_digit(text_[at_ + i]);
            if (d < 0) {
                error("an invalid \\u escape");
                return std::nullopt;
            }
            cp = cp * 16 + static_cast<std::uint32_t>(d);
        }
        at_ += 4;
        return cp;
    }

    // Compares just the word's length: in `truex` the word is accepted and the caller then refuses
    // the `x`. Near the end the shorter piece simply compares unequal.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return error("an invalid literal");
        at_ += word.size();
        return true;
    }

    bool number(Value& v) {
        const std::size_t begin = at_;
        v.negative = peek() == '-';
        if (v.negative) ++at_;
        const auto digit = [&] { return peek() >= '0' && peek() <= '9'; };
        if (!digit()) return error("an invalid number");
        bool fits = true;
        std::uint64_t magnitude = 0;
        // A leading zero ends the integer part, so `012` leaves `12` behind, which the caller
        // refuses as neither a comma nor a bracket.
        if (peek() == '0') {
            ++at_;
        } else {
            while (digit()) {
                const auto d = static_cast<std::uint64_t>(peek() - '0');
                // Tests before multiplying, as unsigned overflow would wrap silently. With
                // 1844674407370955161 so far, a next digit of 5 still fits and 6 doesn't. The
                // remaining digits are still consumed, to check the syntax and complete the span.
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) fits = false;
                else magnitude = magnitude * 10 + d;
                ++at_;
            }
        }
        bool integer = true;
        if (peek() == '.') {
            integer = false;
            ++at_;
            if (!digit()) return error("an invalid number");
            while (digit()) ++at_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integer = false;
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!digit()) return error("an invalid number");
            while (digit()) ++at_;
        }
        constexpr std::uint64_t lowest = std::uint64_t{1} << 63;
        // Keeps negative integers within the signed 64-bit range, which `int64` relies on.
        if (v.negative && magnitude > lowest) fits = false;
        // An integer too large becomes `floating`; its `magnitude` is then partial and `raw` holds
        // the exact digits.
        v.kind = integer && fits ? Value::Kind::integer : Value::Kind::floating;
        v.magnitude = magnitude;
        v.raw = text_.substr(begin, at_ - begin);
        return true;
    }

    // A value of one level down: strings are unescaped, objects and arrays checked and spanned.
    bool value(Value& v) {
        const std::size_t begin = at_;
        switch (peek()) {
            case '"':
                v.kind = Value::Kind::string;
                if (!string(&v.text)) return false;
                break;
            case '{':
            case '[':
                v.kind = peek() == '{' ? Value::Kind::object : Value::Kind::array;
                if (!nested()) return false;
                break;
            case 't':
                v.kind = Value::Kind::boolean;
                v.boolean = true;
                if (!literal("true")) return false;
                break;
            case 'f':
                v.kind = Value::Kind::boolean;
                if (!literal("false")) return false;
                break;
            case 'n':
                v.kind = Value::Kind::null;
                if (!literal("null")) return false;
                break;
            default:
                // Any other character lands here, so a stray one is reported as an invalid number.
                // `number` sets `raw` itself, hence the early return.
                if (!number(v)) return false;
                return true;
        }
        v.raw = text_.substr(begin, at_ - begin);
        return true;
    }

    // An object or array at `at_`, checked to its end without recursion: however deep a damaged
    // line nests, the stack stays where it is.
    bool nested() {
        // One entry per open bracket, true for an object. In `{"a":[1]}` it grows to true, false,
        // and empties again as `]` and `}` are met.
        std::vector<bool> in_object;
        bool want_value = true;
        for (;;) {
            skip_space();
            if (want_value) {
                const char c = peek();
                if (c == '{' || c == '[') {
                    in_object.push_back(c == '{');
                    ++at_;
                    skip_space();
                    // The one place where a bracket may close while a value is wanted, so `[]`
                    // passes and `[1,]` doesn't.
                    if (peek() == (c == '{' ? '}' : ']')) {
                        ++at_;
                        in_object.pop_back();
                        want_value = false;
                        if (in_object.empty()) return true;
                        continue;
                    }
                    if (c == '{' && !key()) return false;
                    continue;
                }
                // Only receives what `number` parses; the result is dropped.
                Value scalar;
                if (c == '"') {
                    if (!string(nullptr)) return false;
                } else if (c == 't') {
                    if (!literal("true")) return false;
                } else if (c == 'f') {
                    if (!literal("false")) return false;
                } else if (c == 'n') {
                    if (!literal("null")) return false;
                } else if (!number(scalar)) {
                    return false;
                }
                want_value = false;
                continue;
            }
            const char c = peek();
            if (c == ',') {
                ++at_;
                skip_space();
                if (in_object.back() && !key()) return false;
                want_value = true;
                continue;
            }
            if (c != (in_object.back() ? '}' : ']')) return error("',' or a closing bracket expected");
            ++at_;
            in_object.pop_back();
            // The outermost bracket is closed and the cursor is just past it, where `value` ends
            // its span.
            if (in_object.empty()) return true;
        }
    }

    // A key and its colon inside a nested object.
    bool key() {
        if (peek() != '"') return error("a key expected");
        if (!string(nullptr)) return false;
        skip_space();
        if (peek() != ':') return error("':' expected");
        ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::optional<std::int64_t> Value::int64() const {
    if (kind != Kind::integer) return std::nullopt;
    constexpr std::uint64_t highest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        if (magnitude > highest) return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    // 2^63 has no positive signed counterpart to negate, so the lowest value is returned directly.
    if (magnitude == highest + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint64_t> Value::uint64() const {
    // `-0` counts as zero rather than as a negative number.
    if (kind != Kind::integer || (negative && magnitude != 0)) return std::nullopt;
    return magnitude;
}

// Array elements have empty keys, so only an empty key finds one there. The pointer leads into
// `members` and lasts until that vector changes.
Value* Top::find(std::string_view key) {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

base::Result<Top> read(std::string_view text) {
    if (!base::is_valid_utf8(text)) return base::fail("invalid UTF-8");
    return Reader(text).top();
}

}  // namespace vantrel_store::catalog::flat_json
