/*
 * Reads single JSON values for callers that treat a value of the wrong kind as absent, not as an
 * error. The readers look at the kind first through is_next, which skips a mismatch, so the reader
 * stands past the value whether it was taken or not. An error comes back only when the reader
 * itself fails. A large string can instead be left in the line by place_or_skip and later
 * unescaped there by decode_in_place, which needs the same bytes, unchanged since.
 */
#include "store/catalog/line_json.hpp"

#include <cstring>

namespace vantrel_store::catalog::line_json {
namespace {

using vantrel_core::json::Kind;
using vantrel_core::json::Number;

// None once the value, of another kind than `kind`, is skipped; true when it is of that kind
// and waits to be read.
Result<bool> is_next(TextReader& in, Kind kind) {
    auto next = in.peek();
    if (!next) return std::unexpected(next.error());
    if (*next == kind) return true;
    if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
    return false;
}

// Hands the number over unconverted, so that each caller picks its integer type and
// unsigned_or_skip can still see the sign in its text.
Result<std::optional<Number>> number_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::Number);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    return *number;
}

}  // namespace

Result<std::optional<std::string>> string_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::String);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto text = in.read_string();
    if (!text) return std::unexpected(text.error());
    return std::move(*text);
}

Result<std::optional<std::int64_t>> int64_or_skip(TextReader& in) {
    auto number = number_or_skip(in);
    if (!number) return std::unexpected(number.error());
    if (!*number) return std::nullopt;
    return (*number)->to_i64();
}

Result<std::optional<std::uint64_t>> unsigned_or_skip(TextReader& in) {
    auto number = number_or_skip(in);
    if (!number) return std::unexpected(number.error());
    // "-0" reads as the integer zero, but is written with a sign.
    if (!*number || (*number)->text.starts_with('-')) return std::nullopt;
    return (*number)->to_u64();
}

Result<std::optional<Place>> place_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::String);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    Place place;
    // Taken after the peek and before the skip: decode_in_place counts on the opening quote being
    // at `from` and the closing one just before `to`.
    place.from = in.offset();
    if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
    place.to = in.offset();
    return place;
}

namespace {

// Four hex digits, not checked here. Setting bit 0x20 folds capitals to small letters: "00E9"
// gives 14 * 16 + 9 = 233.
unsigned hex4(const char* at) {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = at[k];
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

// Gives the number of bytes written, at most four: 0xE9 becomes 0xC3 0xA9. An escape of six bytes
// yields three at most and a pair of twelve yields four, so the output stays behind the input.
std::size_t put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

void decode_in_place(std::string& text, std::size_t offset, Place at) {
    char* const data = text.data();
    // Inside the quotes; the reader checked every escape, so each is whole.
    std::size_t read = offset + at.from + 1;
    const std::size_t end = offset + at.to - 1;
    std::size_t written = 0;
    while (read < end) {
        const auto* slash = static_cast<const char*>(std::memchr(data + read, '\\', end - read));
        const std::size_t run = slash != nullptr ? static_cast<std::size_t>(slash - (data + read)) : end - read;
        // The stretch between two escapes moves in one piece. Source and target may overlap once
        // little has been saved, which memcpy doesn't allow.
        std::memmove(data + written, data + read, run);
        written += run;
        read += run;
        if (read >= end) break;
        const char e = data[read + 1];
        read += 2;
        switch (e) {
        case 'b': data[written++] = '\b'; break;
        case 'f': data[written++] = '\f'; break;
        case 'n': data[written++] = '\n'; break;
        case 'r': data[written++] = '\r'; break;
        case 't': data[written++] = '\t'; break;
        case 'u': {
            char32_t code = hex4(data + read);
            read += 4;
            // A high surrogate comes with its low one: the two are one character.
            if (code >= 0xD800 && code <= 0xDBFF) {
                // `read` is at the second escape's backslash, so its digits start two further on.
                // D83D with DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (hex4(data + read + 2) - 0xDC00);
                read += 6;
            }
            written += put_utf8(data + written, code);
            break;
        }
        default: data[written++] = e; break;  // '"', '\\' and '/'
        }
    }
    // Drops the rest of the line too: another Place into this text means nothing from here on.
    text.resize(written);
}

Result<std::optional<bool>> bool_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::Bool);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto value = in.read_bool();
    if (!value) return std::unexpected(value.error());
    return *value;
}

}  // namespace vantrel_store::catalog::line_json
