/*
 * Appends JSON text to out_ as the calls arrive, with levels_ counting the entries of each open
 * container to decide on commas, line breaks and indentation. A value call first runs
 * before_value, then appends its text, then lets spill pass a full buffer to the sink. Begin and
 * end calls must pair up, and in an object key must precede each value.
 */
#include "records/json/writer.hpp"

#include "base/unicode.hpp"
#include "records/json/float_text.hpp"
#include "records/json/plain_run.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace vantrel_core::json {

void append_escaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        // A run that needs no escape is appended at once.
        std::size_t end = plain_run_end(text, i);
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) end = plain_run_end(text, end + 1);
        // Bytes from 0x80 up were stepped over by the loop above, so multi-byte characters are
        // copied as they are and never escaped.
        out.append(text.data() + i, end - i);
        if (end == text.size()) return;
        const char c = text[end];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        }
        i = end + 1;
    }
}

void append_string(std::string& out, std::string_view text) {
    out += '"';
    append_escaped(out, text);
    out += '"';
}

void Writer::new_line(std::size_t depth) {
    if (style_ == Style::Compact) return;
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// After a key, the comma and line break are already written, so the value follows directly. The
// outermost value needs neither.
void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    // An array element.
    if (levels_.back().count++ > 0) out_ += ',';
    new_line(levels_.size());
}

void Writer::key(std::string_view name) {
    PathLevel& level = levels_.back();
    if (level.count++ > 0) out_ += ',';
    // Stored before the UTF-8 check, so that a path noted for a bad name ends in this key and not
    // in the one before it.
    level.key.assign(name);
    if (!base::is_valid_utf8(name)) note_unreadable("text that is not UTF-8");
    new_line(levels_.size());
    append_string(out_, name);
    out_ += style_ == Style::Pretty ? ": " : ":";
    after_key_ = true;
    spill();
}

void Writer::open(char c) {
    before_value();
    out_ += c;
    levels_.push_back(PathLevel{0, c == '[', {}});
    spill();
}

// The level is popped before new_line, which puts the bracket at the parent's indentation. A count
// of 0 skips the line break and leaves {} or [].
void Writer::close(char c) {
    const std::size_t count = levels_.back().count;
    levels_.pop_back();
    if (count > 0) new_line(levels_.size());
    out_ += c;
    spill();
}

void Writer::begin_object() { open('{'); }
void Writer::end_object() { close('}'); }
void Writer::begin_array() { open('['); }
void Writer::end_array() { close(']'); }

// Runs after before_value or key has counted the entry, because path_of takes count - 1 as an
// array index: the third element has count 3 and is named 2.
void Writer::note_unreadable(std::string_view reason) {
    if (first_unreadable_) return;
    first_unreadable_ = path_of(levels_);
    unreadable_reason_ = reason;
}

void Writer::value_f32(float value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
    append_f32(out_, value);
    spill();
}

void Writer::value_f64(double value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
    append_f64(out_, value);
    spill();
}

void Writer::value_u64(std::uint64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
    spill();
}

void Writer::value_i64(std::int64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
    spill();
}

void Writer::value_bool(bool value) {
    before_value();
    out_ += value ? "true" : "false";
    spill();
}

void Writer::value_string(std::string_view text) {
    before_value();
    if (!base::is_valid_utf8(text)) note_unreadable("text that is not UTF-8");
    append_string(out_, text);
    spill();
}

void Writer::value_string_pieces(const TextPieces& pieces) {
    before_value();
    out_ += '"';
    bool utf8 = true;
    pieces([&](std::string_view piece) {
        if (utf8 && !base::is_valid_utf8(piece)) utf8 = false;
        append_escaped(out_, piece);
        // Spilling inside the callback keeps the buffer near one piece in size, however long the
        // string grows.
        spill();
    });
    if (!utf8) note_unreadable("text that is not UTF-8");
    out_ += '"';
    spill();
}

void Writer::spill() {
    if (sink_ && out_.size() >= piece_) finish();
}

// The sink gets a view into out_, which is cleared right after, so it must use or copy the text
// before it returns. Without a sink nothing happens and the text stays for text() or take().
void Writer::finish() {
    if (!sink_ || out_.empty()) return;
    sink_(out_);
    out_.clear();
}

void Writer::value_null() {
    before_value();
    out_ += "null";
    spill();
}

}  // namespace vantrel_core::json
