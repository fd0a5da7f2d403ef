/*
 * Walks JSON text with one position, pos_, that the reading methods move forward as they accept
 * input. first_ holds a flag for each open object or array: push_container adds it and the method
 * that consumes the closing bracket removes it. Begin and end steps must therefore pair up, and an
 * announced value must be read before the next key or element is asked for. Failures come back as
 * Error values placed by offset, and pos_ may then stand inside a value.
 */
#include "records/json/text_reader.hpp"
#include "records/json/plain_run.hpp"

#include "base/unicode.hpp"
#include "records/json/float_text.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace vantrel_core::json {
namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A null `out` drops the character, so parse_string can check a string with the same switch that
// decodes it.
void append(std::string* out, char c) {
    if (out) out->push_back(c);
}

// The ranges pick one to four bytes: the lead byte takes the top bits, each later byte six more.
// U+20AC is below 0x10000 and gives 0xE2, 0x82, 0xAC. Surrogates are not tested here; parse_string
// refuses them before it calls.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string found_number(const Number& number) {
    switch (number.kind) {
    case Number::Kind::Unsigned: return fmt::format("integer `{}`", number.u);
    case Number::Kind::Negative: return fmt::format("integer `{}`", number.i);
    case Number::Kind::Float: break;
    }
    return fmt::format("floating point `{}`", f64_text(number.f));
}

std::string found_string(std::string_view text) { return fmt::format("string \"{}\"", text); }

std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> accepted) {
    std::string list;
    if (accepted.empty()) {
        list = "there are no variants";
    } else if (accepted.size() == 1) {
        list = fmt::format("expected `{}`", accepted[0]);
    } else if (accepted.size() == 2) {
        list = fmt::format("expected `{}` or `{}`", accepted[0], accepted[1]);
    } else {
        list = "expected one of ";
        for (std::size_t i = 0; i < accepted.size(); ++i) {
            if (i > 0) list += ", ";
            list += fmt::format("`{}`", accepted[i]);
        }
    }
    return fmt::format("unknown variant `{}`, {}", name, list);
}

Error TextReader::error_at(std::size_t offset, ErrorKind kind, std::string what) const {
    if (offset > text_.size()) offset = text_.size();
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text_[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return Error(kind, std::move(what), line, offset - line_start + 1);
}

Error TextReader::error(ErrorKind kind, std::string what) const { return error_at(pos_, kind, std::move(what)); }

void TextReader::skip_white_space() {
    while (pos_ < text_.size() && is_white(text_[pos_])) ++pos_;
}

// The first character alone decides, so a kind is no promise of a valid value: "tru" counts as
// Bool and fails later in read_bool. After success pos_ stands on that character, which skip_value
// relies on.
Result<Kind> TextReader::peek() {
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input"));
    switch (text_[pos_]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Bool;
    case 'n': return Kind::Null;
    default: break;
    }
    const char c = text_[pos_];
    if (c == '-' || (c >= '0' && c <= '9')) return Kind::Number;
    return std::unexpected(error(ErrorKind::ExpectedValue, "expected value"));
}

Result<void> TextReader::push_container() {
    // With a limit of 2, two open containers make a third fail, and its bracket is left unread.
    // The limit also bounds the recursion of code that reads nested values by calling itself.
    if (first_.size() >= depth_limit_)
        return std::unexpected(error(ErrorKind::NestingTooDeep, "nesting too deep"));
    first_.push_back(true);
    ++pos_;
    return {};
}

Result<void> TextReader::begin_object() {
    skip_white_space();
    if (at_end() || text_[pos_] != '{') return std::unexpected(invalid_type("a map"));
    return push_container();
}

Result<bool> TextReader::next_key(std::string& key) { return next_key_into(&key); }

// Needs an open object on top of first_, with the value of the previous key already read. A null
// key checks the key text without keeping it. A repeated key is returned like any other, so
// telling duplicates apart is left to the caller.
Result<bool> TextReader::next_key_into(std::string* key) {
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an object"));
    // The flag is true for the first key, which has no comma before it: "{," goes on to the quote
    // test and fails there.
    if (first_.back()) {
        if (text_[pos_] == '}') {
            ++pos_;
            first_.pop_back();
            return false;
        }
    } else {
        if (text_[pos_] == '}') {
            ++pos_;
            first_.pop_back();
            return false;
        }
        if (text_[pos_] != ',') return std::unexpected(error(ErrorKind::ExpectedCommaOrEnd, "expected `,` or `}`"));
        ++pos_;
        skip_white_space();
        if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an object"));
        if (text_[pos_] == '}') return std::unexpected(error(ErrorKind::TrailingComma, "trailing comma"));
    }
    if (text_[pos_] != '"') return std::unexpected(error(ErrorKind::KeyMustBeString, "key must be a string"));
    first_.back() = false;
    if (key) key->clear();
    if (auto r = parse_string(key); !r) return std::unexpected(r.error());
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an object"));
    if (text_[pos_] != ':') return std::unexpected(error(ErrorKind::ExpectedColon, "expected `:`"));
    ++pos_;
    return true;
}

Result<void> TextReader::begin_array() {
    skip_white_space();
    if (at_end() || text_[pos_] != '[') return std::unexpected(invalid_type("a sequence"));
    return push_container();
}

// True leaves pos_ before the element, which the caller must read before calling again. False has
// removed the array from first_, so another call would act on the container around it.
Result<bool> TextReader::next_element() {
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an array"));
    if (text_[pos_] == ']') {
        ++pos_;
        first_.pop_back();
        return false;
    }
    if (first_.back()) {
        first_.back() = false;
        return true;
    }
    if (text_[pos_] != ',') return std::unexpected(error(ErrorKind::ExpectedCommaOrEnd, "expected `,` or `]`"));
    ++pos_;
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an array"));
    if (text_[pos_] == ']') return std::unexpected(error(ErrorKind::TrailingComma, "trailing comma"));
    return true;
}

// Takes the place of the closing next_element call when the caller knows the length. For [1,2,3]
// read as two elements, the comma is consumed and the error stands on the 3.
Result<void> TextReader::end_exact_array(std::size_t) {
    skip_white_space();
    if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading an array"));
    if (text_[pos_] == ']') {
        ++pos_;
        first_.pop_back();
        return {};
    }
    if (text_[pos_] != ',') return std::unexpected(error(ErrorKind::ExpectedCommaOrEnd, "expected `,` or `]`"));
    ++pos_;
    skip_white_space();
    if (!at_end() && text_[pos_] == ']') return std::unexpected(error(ErrorKind::TrailingComma, "trailing comma"));
    return std::unexpected(error(ErrorKind::TrailingCharacters, "trailing characters"));
}

// Works run by run: text up to the next quote, backslash or control character is taken whole, then
// one escape is handled, until the closing quote is consumed. Decoded text is appended, so callers
// pass an empty string; after a failure it may hold a part.
Result<void> TextReader::parse_string(std::string* out) {
    // pos_ is at the opening quote.
    const std::size_t start = pos_;
    ++pos_;
    if (out) {
        // The text up to the closing quote is as long as the string can be: taken once, a large
        // string is never copied while it grows.
        std::size_t end = pos_;
        // Skipping two bytes at a backslash keeps an escaped quote from ending the search. If a
        // backslash is the last byte, `end` passes the text size by one, hence the min below.
        // Faults are left for the main loop to find.
        while (end < text_.size() && text_[end] != '"') {
            end = plain_run_end(text_, end);
            if (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
        }
        out->reserve(out->size() + std::min(end, text_.size()) - pos_);
    }
    bool plain_ascii = true;
    // Checked without the string: escapes decode to whole characters, so the string is valid
    // UTF-8 exactly when each run between them is.
    bool runs_valid = true;
    for (;;) {
        // A run without escapes is appended whole.
        std::size_t run = pos_;
        bool run_ascii = true;
        // plain_run_end also stops at bytes of 0x80 and up. These are stepped over and noted in
        // run_ascii, so the run ends at a quote, a backslash, a control character or the end of
        // the text.
        for (;;) {
            run = plain_run_end(text_, run);
            if (run >= text_.size() || static_cast<unsigned char>(text_[run]) < 0x80) break;
            run_ascii = false;
            ++run;
        }
        if (out) out->append(text_.substr(pos_, run - pos_));
        else if (!run_ascii && runs_valid) runs_valid = base::is_valid_utf8(text_.substr(pos_, run - pos_));
        plain_ascii = plain_ascii && run_ascii;
        pos_ = run;
        if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading a string"));
        const char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            break;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return std::unexpected(error(ErrorKind::ControlCharacter, "control character in a string"));
        ++pos_;
        if (at_end()) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading a string"));
        const char e = text_[pos_];
        switch (e) {
        case '"': append(out, '"'); break;
        case '\\': append(out, '\\'); break;
        case '/': append(out, '/'); break;
        case 'b': append(out, '\b'); break;
        case 'f': append(out, '\f'); break;
        case 'n': append(out, '\n'); break;
        case 'r': append(out, '\r'); break;
        case 't': append(out, '\t'); break;
        case 'u': {
            // Gives -2 when the text ends before four digits and -1 for a wrong digit, because the
            // two are reported as different errors.
            auto read_hex4 = [&](std::size_t at) -> int {
                if (at + 4 > text_.size()) return -2;
                int v = 0;
                for (std::size_t k = 0; k < 4; ++k) {
                    const int h = hex_value(text_[at + k]);
                    if (h < 0) return -1;
                    v = v * 16 + h;
                }
                return v;
            };
            const int high = read_hex4(pos_ + 1);
            if (high == -2) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading a string"));
            if (high < 0) return std::unexpected(error(ErrorKind::InvalidEscape, "invalid escape"));
            // pos_ moves from the u to the last digit; the step after the switch then goes past
            // it, as it does for one-letter escapes.
            pos_ += 4;
            char32_t code = static_cast<char32_t>(high);
            if (high >= 0xDC00 && high <= 0xDFFF)
                return std::unexpected(error(ErrorKind::InvalidUnicode, "lone surrogate in a \\u escape"));
            if (high >= 0xD800 && high <= 0xDBFF) {
                if (pos_ + 2 >= text_.size() || text_[pos_ + 1] != '\\' || text_[pos_ + 2] != 'u')
                    return std::unexpected(error(ErrorKind::InvalidUnicode, "lone surrogate in a \\u escape"));
                const int low = read_hex4(pos_ + 3);
                if (low == -2) return std::unexpected(error(ErrorKind::UnexpectedEnd, "unexpected end of input while reading a string"));
                if (low < 0) return std::unexpected(error(ErrorKind::InvalidEscape, "invalid escape"));
                if (low < 0xDC00 || low > 0xDFFF)
                    return std::unexpected(error(ErrorKind::InvalidUnicode, "lone surrogate in a \\u escape"));
                pos_ += 6;
                // Each half carries ten bits: for D83D and DE00 this is 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
            }
            if (out) append_utf8(*out, code);
            break;
        }
        default: return std::unexpected(error(ErrorKind::InvalidEscape, "invalid escape"));
        }
        ++pos_;
    }
    // With `out` the whole decoded string is checked once, without it the result of the runs
    // counts. The error is placed at the opening quote, as the offset of the bad byte is not
    // known.
    if (!plain_ascii && !(out ? base::is_valid_utf8(*out) : runs_valid))
        return std::unexpected(error_at(start, ErrorKind::InvalidUtf8, "invalid UTF-8 in a string"));
    return {};
}

Result<std::string_view> TextReader::read_string_view(std::string& scratch) {
    skip_white_space();
    if (at_end() || text_[pos_] != '"') return std::unexpected(invalid_type("a string"));
    // Plain ASCII up to the closing quote is the string itself.
    const std::size_t end = plain_run_end(text_, pos_ + 1);
    // Anything else that stops the run, be it an escape, a non-ASCII byte, a control character or
    // the end of the text, leaves pos_ on the opening quote, so parse_string starts afresh and
    // reports any fault.
    if (end < text_.size() && text_[end] == '"') {
        const auto view = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return view;
    }
    scratch.clear();
    if (auto r = parse_string(&scratch); !r) return std::unexpected(r.error());
    return std::string_view(scratch);
}

Result<std::string> TextReader::read_string() {
    skip_white_space();
    if (at_end() || text_[pos_] != '"') return std::unexpected(invalid_type("a string"));
    std::string out;
    if (auto r = parse_string(&out); !r) return std::unexpected(r.error());
    return out;
}

// Takes the longest run of characters that can occur in a number without checking their order, so
// 1-2 or 1.2.3 is one literal that parse_number has to judge.
Result<std::string_view> TextReader::scan_number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
            ++pos_;
        } else {
            break;
        }
    }
    return text_.substr(start, pos_ - start);
}

Result<Number> TextReader::read_number() {
    skip_white_space();
    const std::size_t start = pos_;
    auto literal = scan_number();
    if (!literal) return std::unexpected(literal.error());
    auto number = parse_number(*literal);
    if (!number) return std::unexpected(error_at(start, ErrorKind::InvalidNumber, "invalid number"));
    return *number;
}

Result<void> TextReader::expect_literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        // A text that ends inside the word, such as "tr" for true, is an unexpected end; "tx" is
        // not a beginning of the word and fails as a wrong value.
        if (pos_ + word.size() > text_.size() && word.substr(0, text_.size() - pos_) == text_.substr(pos_))
            return std::unexpected(error_at(text_.size(), ErrorKind::UnexpectedEnd, "unexpected end of input"));
        return std::unexpected(error(ErrorKind::ExpectedValue, "expected value"));
    }
    pos_ += word.size();
    return {};
}

Result<bool> TextReader::read_bool() {
    skip_white_space();
    if (!at_end() && text_[pos_] == 't') {
        if (auto r = expect_literal("true"); !r) return std::unexpected(r.error());
        return true;
    }
    if (!at_end() && text_[pos_] == 'f') {
        if (auto r = expect_literal("false"); !r) return std::unexpected(r.error());
        return false;
    }
    return std::unexpected(invalid_type("a boolean"));
}

Result<void> TextReader::read_null() {
    skip_white_space();
    if (!at_end() && text_[pos_] == 'n') return expect_literal("null");
    return std::unexpected(invalid_type("unit"));
}

// For [{"a":1}] the array is opened, next_element leads to the object, next_key_into reads a, and
// the 1 is skipped; the inner loop then closes the object and the array, and an empty `open` ends
// the value. Containers go through push_container, so the depth limit holds here too.
Result<void> TextReader::skip_value() {
    // The objects and arrays open inside the value, innermost last: true for an object.
    std::vector<bool> open;
    for (;;) {
        // A value is due.
        auto kind = peek();
        if (!kind) return std::unexpected(kind.error());
        switch (*kind) {
        case Kind::Null:
            if (auto r = read_null(); !r) return r;
            break;
        case Kind::Bool:
            if (auto r = read_bool(); !r) return std::unexpected(r.error());
            break;
        case Kind::Number:
            if (auto r = read_number(); !r) return std::unexpected(r.error());
            break;
        case Kind::String:
            if (auto r = parse_string(nullptr); !r) return r;
            break;
        case Kind::Array:
        case Kind::Object:
            if (auto r = push_container(); !r) return r;
            open.push_back(*kind == Kind::Object);
            break;
        }
        // On to the next value due, closing what ends before it.
        for (;;) {
            if (open.empty()) return {};
            // first_ does not record the kind of container, so `open` tells whether a key or an
            // element comes next.
            auto more = open.back() ? next_key_into(nullptr) : next_element();
            if (!more) return std::unexpected(more.error());
            if (*more) break;
            open.pop_back();
        }
    }
}

Result<void> TextReader::finish() {
    skip_white_space();
    if (!at_end()) return std::unexpected(error(ErrorKind::TrailingCharacters, "trailing characters"));
    return {};
}

// Returns with pos_ behind the colon. The caller must read the variant's value next and then call
// end_variant_object.
Result<std::string> TextReader::begin_variant_object() {
    if (auto r = begin_object(); !r) return std::unexpected(r.error());
    std::string name;
    skip_white_space();
    // An empty object is refused before next_key could consume its brace and return false, so a
    // next_key that succeeds below has found a name.
    if (!at_end() && text_[pos_] == '}') return std::unexpected(error(ErrorKind::ExpectedValue, "expected value"));
    auto more = next_key(name);
    if (!more) return std::unexpected(more.error());
    return name;
}

// A second key shows as a comma here and is an error, whereas next_key would go on to read it.
// That is why the object is closed by hand, first_ included.
Result<void> TextReader::end_variant_object() {
    skip_white_space();
    if (!at_end() && text_[pos_] == '}') {
        ++pos_;
        first_.pop_back();
        return {};
    }
    return std::unexpected(error(ErrorKind::ExpectedValue, "expected value"));
}

Error TextReader::not_a_variant() { return error(ErrorKind::ExpectedValue, "expected value"); }

// Reads scalars for real to quote them in the error, then puts pos_ back, so nothing is consumed
// and the error stands at the value. A scalar that fails to parse, or the end of the text, is
// called "a value".
std::string TextReader::describe_next() {
    const std::size_t saved = pos_;
    const auto saved_depth = first_.size();
    std::string found = "a value";
    auto kind = peek();
    if (kind) {
        switch (*kind) {
        case Kind::Null: found = "null"; break;
        case Kind::Bool:
            if (auto b = read_bool()) found = fmt::format("boolean `{}`", *b ? "true" : "false");
            break;
        case Kind::Number:
            if (auto n = read_number()) found = found_number(*n);
            break;
        case Kind::String: {
            std::string text;
            if (parse_string(&text)) found = found_string(text);
            break;
        }
        case Kind::Array: found = "sequence"; break;
        case Kind::Object: found = "map"; break;
        }
    }
    pos_ = saved;
    first_.resize(saved_depth);
    return found;
}

Error TextReader::invalid_type(std::string_view expected) {
    skip_white_space();
    return invalid_type_found(describe_next(), expected);
}

Error TextReader::invalid_type_found(std::string_view found, std::string_view expected) {
    return error(ErrorKind::InvalidType, fmt::format("invalid type: {}, expected {}", found, expected));
}

// Placed at pos_, which is behind the number if the caller has already read it.
Error TextReader::invalid_value(const Number& found, std::string_view expected) {
    return invalid_value_found(found_number(found), expected);
}

Error TextReader::invalid_value_found(std::string_view found, std::string_view expected) {
    return error(ErrorKind::InvalidValue, fmt::format("invalid value: {}, expected {}", found, expected));
}

Error TextReader::invalid_length(std::size_t length, std::string_view expected) {
    return error(ErrorKind::InvalidLength, fmt::format("invalid length {}, expected {}", length, expected));
}

Error TextReader::unknown_variant(std::string_view name, std::span<const std::string_view> accepted) {
    return error(ErrorKind::UnknownVariant, unknown_variant_text(name, accepted));
}

Error TextReader::duplicate_field(std::string_view name) {
    return error(ErrorKind::DuplicateField, fmt::format("duplicate field `{}`", name));
}

Error TextReader::missing_field(std::string_view name) {
    return error(ErrorKind::MissingField, fmt::format("missing field `{}`", name));
}

Error TextReader::custom(std::string message) { return error(ErrorKind::Custom, std::move(message)); }

}  // namespace vantrel_core::json
